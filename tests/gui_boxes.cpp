// The message boxes as Qt shows them: the real platform layer, not the
// scripted one, each box found as the active modal widget and answered by
// pressing one of its buttons.
#include "app/ui/Application.h"
#include "app/ui/MainForm.h"
#include "store/errors.h"
#include "store/settings.h"
#include "store/stockfile.h"
#include "store/tagged.h"
#include "support/MainWindow.h"
#include "support/TableRows.h"
#include "support/TestFiles.h"
#include "support/WindowControls.h"
#include "widgets/KindListBox.h"
#include "widgets/Platform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <stdexcept>

using namespace wm;
using wm::test::Ui;

namespace {

using test::ByWhat;
using test::operator<<;

// What a box showed while it was up.
struct SeenBox {
    bool found = false;
    QString text;
    // Starts as AutoText, so a box whose label was not found fails the PlainText checks.
    Qt::TextFormat format = Qt::AutoText;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
};

// Waits for the next modal box, notes what it shows and presses the button
// whose text (without its shortcut mark) is press; a box without that button
// is closed all the same, so that no test hangs.
class BoxAnswerer {
public:
    // Create it before the call that shows the box. That call blocks in the box's own event loop,
    // and the timer fires from within it.
    explicit BoxAnswerer(QString press) : press_(std::move(press)) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
        timer_.start();
    }
    const SeenBox& Seen() const { return seen_; }
    bool Pressed() const { return pressed_; }

private:
    // Runs on each tick until a box is found. It answers one box only, so a second box needs an
    // answerer of its own.
    void Look() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            // At 10 ms a tick this gives up after about five seconds, and Seen().found stays
            // false.
            if (++tries_ > 500) timer_.stop();
            return;
        }
        timer_.stop();
        seen_.found = true;
        // qt_msgbox_label is the object name Qt gives the label with the box's main text. Reading
        // the label shows the format in use as well as the text.
        const auto* label = box->findChild<QLabel*>("qt_msgbox_label");
        if (label) {
            seen_.text = label->text();
            seen_.format = label->textFormat();
        }
        seen_.title = box->windowTitle();
        seen_.icon = box->icon();
        QAbstractButton* chosen = nullptr;
        for (QAbstractButton* button : box->buttons()) {
            // The & marks the shortcut letter, so a button with the text "&Tak" is noted and
            // compared as "Tak".
            seen_.buttons.push_back(button->text().remove('&'));
            if (seen_.buttons.back() == press_) chosen = button;
        }
        // The order of buttons in a box depends on the platform's style, so they are sorted here
        // and the expected lists are written in sorted order.
        seen_.buttons.sort();
        pressed_ = chosen != nullptr;
        // Without the wanted button the box is ended with done(0). The blocked caller then
        // returns, and Pressed() stays false for the test to report.
        if (chosen)
            chosen->click();
        else
            box->done(0);
    }

    QString press_;
    QTimer timer_;
    int tries_ = 0;
    SeenBox seen_;
    bool pressed_ = false;
};

// ---- each kind of box, with texts that look like markup ---------------------

struct BoxKind {
    const char* what;
    // Shows the box over owner (or standing alone) and gives the answer, if any.
    std::function<std::optional<Answer>(QWidget* owner, const QString& text)> show;
    // True for a box shown with no owner window, as on a first run before there is a main window
    // to stand over.
    bool standsAlone;
    QMessageBox::Icon icon;
    // An empty title stands for the application's own title, which the test puts in its place.
    QString title;
    QStringList buttons;
    QString press;
    // Empty for boxes that only inform; questions carry the answer that the pressed button must
    // give.
    std::optional<Answer> answer;
};

const QStringList Ok{"OK"};
// In alphabetical order, as SeenBox lists its buttons.
const QStringList YesNo{"Nie", "Tak"};

const BoxKind BoxKinds[] = {
    {"Error",
     [](QWidget* o, const QString& t) {
         CurrentPlatform().ErrorBox(o, t, "Błąd");
         return std::optional<Answer>();
     },
     false,
     QMessageBox::Critical,
     "Błąd",
     Ok,
     "OK",
     {}},
    {"Information",
     [](QWidget* o, const QString& t) {
         CurrentPlatform().InfoBox(o, t, "Analiza Zakończona");
         return std::optional<Answer>();
     },
     false,
     QMessageBox::Information,
     "Analiza Zakończona",
     Ok,
     "OK",
     {}},
    {"FirstRunStandingAlone",
     [](QWidget*, const QString& t) {
         // The owner is ignored and null is passed, which is what this entry is about.
         CurrentPlatform().InfoBox(nullptr, t, "Tworzenie Pliku");
         return std::optional<Answer>();
     },
     true,
     QMessageBox::Information,
     "Tworzenie Pliku",
     Ok,
     "OK",
     {}},
    {"QuestionAnsweredYes",
     [](QWidget* o, const QString& t) {
         // The two question entries differ in the button pressed and the answer expected, so a
         // swap of yes and no would show.
         return std::optional<Answer>(CurrentPlatform().QuestionBox(o, t, "Usuwanie"));
     },
     false, QMessageBox::Question, "Usuwanie", YesNo, "Tak", Answer::Yes},
    {"QuestionAnsweredNo",
     [](QWidget* o, const QString& t) {
         return std::optional<Answer>(CurrentPlatform().QuestionBox(o, t, "Modyfikacja"));
     },
     false, QMessageBox::Question, "Modyfikacja", YesNo, "Nie", Answer::No},
    {"StandardError",
     [](QWidget* o, const QString& t) {
         // This call takes no title, hence the empty one expected below.
         CurrentPlatform().StandardErrorBox(o, t);
         return std::optional<Answer>();
     },
     false,
     QMessageBox::Critical,
     "",
     Ok,
     "OK",
     {}},
};

struct BoxText {
    const char* what;
    QString text;
};

// Each text would change if it were read as rich text: <B> and <b> would vanish into formatting,
// and a lone & or an unfinished <i| could be misread. Shown as plain text, every character has to
// stay.
const BoxText BoxTexts[] = {
    {"ShortageCode", "Niektórych elementów nie ma w magazynie w żądanej ilosci, zostały one "
                     "oznaczone kodem <B>"},
    {"NameWithBoldMarkup", "Czy napewno chcesz usunac element o nazwie: Dioda <b>zenera</b>"},
    {"Ampersand", "Nie ma takiej ilosci elementu: R & C"},
    {"NameWithATagOpening", "Czy napewno chcesz zmodyfikowac element o nazwie: Dioda <i|x"},
};

class RealBoxTest : public ::testing::TestWithParam<std::tuple<BoxKind, BoxText>> {};

TEST_P(RealBoxTest, ShowsTheVeryCharactersAndAnswersByItsButtons) {
    const auto& [kind, text] = GetParam();
    QWidget owner;
    owner.show();
    BoxAnswerer answerer(kind.press);
    // Blocks until the answerer, waiting since the line above, has pressed a button. Everything
    // after it reads what was noted while the box was up.
    const std::optional<Answer> answer = kind.show(kind.standsAlone ? nullptr : &owner, text.text);
    const SeenBox& seen = answerer.Seen();
    ASSERT_TRUE(seen.found) << "no modal box came up";
    EXPECT_EQ(seen.text, text.text);
    EXPECT_EQ(seen.format, Qt::PlainText) << "markup in the text would be drawn, not shown";
    EXPECT_EQ(seen.title, kind.title.isEmpty() ? ApplicationTitle() : kind.title);
    EXPECT_EQ(seen.icon, kind.icon);
    EXPECT_EQ(seen.buttons, kind.buttons);
    EXPECT_TRUE(answerer.Pressed());
    EXPECT_EQ(answer, kind.answer);
}

// Six kinds of box with four texts give 24 tests, named like Error_Ampersand. The names may hold
// only letters, digits and underscores, so each what must keep to that.
INSTANTIATE_TEST_SUITE_P(Platform, RealBoxTest,
                         ::testing::Combine(::testing::ValuesIn(BoxKinds),
                                            ::testing::ValuesIn(BoxTexts)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).what) + "_" +
                                    std::get<1>(info.param).what;
                         });

// An error without a message of its own, or with the English text of a
// library, gets the general Polish message in the standard box.
TEST(RealBoxTest, UncaughtErrorWithoutAPolishMessage) {
    for (const std::exception& error :
         {static_cast<const std::exception&>(WarmelioError("")),
          static_cast<const std::exception&>(std::out_of_range("vector::_M_range_check"))}) {
        // A new answerer for each error, since one stops its timer after its first box.
        BoxAnswerer answerer("OK");
        ReportUncaught(nullptr, error);
        EXPECT_EQ(answerer.Seen().text, QString::fromUtf8("Wystąpił nieoczekiwany błąd programu."));
    }
}

// The rate asked for an order in another currency: Qt's input dialog with
// Polish buttons, the last rate offered; typed keys and Return give the text
// typed, Escape gives nothing.
TEST(RealBoxTest, InputBoxTakesTheTextTypedOrNothingWhenCancelled) {
    const QString text = QString::fromUtf8("Zamówienie jest w USD. Kurs: ile złotych za 1 USD?");
    for (const bool accept : {true, false}) {
        SCOPED_TRACE(accept);
        bool shown = false;
        // The zero timer fires once InputBox has entered its event loop, so the dialog is already
        // the active modal widget.
        QTimer::singleShot(0, [&] {
            auto* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            shown = true;
            EXPECT_EQ(box->windowTitle(), "Kurs waluty");
            QStringList buttons;
            for (const auto* button : box->findChildren<QAbstractButton*>())
                buttons << button->text().remove('&');
            std::sort(buttons.begin(), buttons.end());
            EXPECT_EQ(buttons, (QStringList{"Anuluj", "OK"}));
            auto* edit = box->findChild<QLineEdit*>();
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->text(), "3,9") << "the last rate offered";
            // Selecting first makes the typed keys replace the offered 3,9; otherwise they would
            // be added to it.
            edit->selectAll();
            QTest::keyClicks(edit, "4,05");
            if (accept) test::KeepPicture(box, "order-rate");
            QTest::keyClick(edit, accept ? Qt::Key_Return : Qt::Key_Escape);
        });
        const std::optional<QString> typed =
            CurrentPlatform().InputBox(nullptr, text, "Kurs waluty", "3,9");
        // Shows that the checks inside the timer's function ran at all, since without a dialog
        // they would have been skipped.
        EXPECT_TRUE(shown);
        // Cancelling gives no value even though 4,05 had been typed, which differs from accepting
        // an empty text.
        EXPECT_EQ(typed, accept ? std::optional<QString>("4,05") : std::nullopt);
    }
}

// A fatal error, one that escapes the whole program, is shown in the standard
// box and ends the process with a code that says so.
TEST(RealBoxTest, FatalErrorIsShownAndEndsWithAFailureCode) {
    {
        BoxAnswerer answerer("OK");
        // The message is shown as a sentence: "Brak pliku" gets its full stop in the box.
        EXPECT_EQ(RunReportingFatalErrors([]() -> int { throw FileError("Brak pliku"); }), 1);
        EXPECT_EQ(answerer.Seen().text, QString::fromUtf8("Brak pliku."));
    }
    {
        BoxAnswerer answerer("OK");
        // An int is not a std::exception and has no message to show, so the general text stands in
        // for it. The code is 1 as before.
        EXPECT_EQ(RunReportingFatalErrors([]() -> int { throw 42; }), 1);
        EXPECT_EQ(answerer.Seen().text, QString::fromUtf8("Wystąpił nieoczekiwany błąd programu."));
    }
    // Without an exception the function's own result passes through, 3 as well as 0, and no box is
    // expected, so no answerer waits.
    EXPECT_EQ(RunReportingFatalErrors([] { return 0; }), 0);
    EXPECT_EQ(RunReportingFatalErrors([] { return 3; }), 3);
}

// ---- the boxes of the real window --------------------------------------------

const std::string Zener = KindLine("Dioda <b>zenera</b>", "1", "0", "", "", "0,2");

// The main window on a stock whose one kind is named with markup; every box
// and question on.
class WindowBoxTest : public test::MainWindowTest<test::QtPlatform> {
protected:
    void SetUp() override {
        Open({Zener});
        mainF->ShowCentred();
        // Delete, modify and take work on the selected kind, so the only row is selected before
        // each test.
        Select(0);
    }
};

TEST_F(WindowBoxTest, ShortageBoxAfterAnAnalysisEndsInTheCode) {
    Ui(*mainF).EdytujStanySB->click();
    // Five are wanted and one is on hand, which brings up the shortage text. The name has angle
    // brackets of its own inside the <n|...|n> mark and must still be found.
    Ui(*mainF).StanIloscM->setPlainText("<i|5|i> <n|Dioda <b>zenera</b>|n>");
    BoxAnswerer answerer("OK");
    Ui(*mainF).StanAnalizujListeSB->click();
    ASSERT_TRUE(answerer.Seen().found);
    EXPECT_EQ(answerer.Seen().title, QString::fromUtf8("Analiza Zakończona"));
    // The code is no longer the end of the whole text: an empty line and the sentence on how far
    // the stock will go follow it.
    EXPECT_TRUE(answerer.Seen().text.contains("oznaczone kodem <B>\n\nStan wystarczy na "))
        << answerer.Seen().text.toStdString();
    EXPECT_EQ(answerer.Seen().format, Qt::PlainText);
}

struct NamedBox {
    const char* what;
    // Does not return until its box has been answered, because the click that opens the box waits
    // for it.
    std::function<void(TMainF&)> act;
    QString title;
    QString text;
    QString press;
};

// The parameter comes through WithParamInterface because WindowBoxTest is already a test fixture;
// TestWithParam would add a second Test base.
class WindowNamedBoxTest : public WindowBoxTest, public ::testing::WithParamInterface<NamedBox> {};

TEST_P(WindowNamedBoxTest, ShowsTheNameLiterally) {
    const NamedBox& b = GetParam();
    BoxAnswerer answerer(b.press);
    b.act(*mainF);
    ASSERT_TRUE(answerer.Seen().found);
    EXPECT_EQ(answerer.Seen().title, b.title);
    EXPECT_EQ(answerer.Seen().text, b.text);
    EXPECT_EQ(answerer.Seen().format, Qt::PlainText);
    // Declining the questions, or being refused five pieces of a kind that has one, must leave the
    // stock line exactly as it was.
    EXPECT_EQ(lines[0], Zener) << "the answer kept the kind as it was";
}

INSTANTIATE_TEST_SUITE_P(
    Window, WindowNamedBoxTest,
    ::testing::Values(
        NamedBox{"Delete", [](TMainF& f) { Ui(f).UsunRodzajSB->click(); }, "Usuwanie",
                 "Czy napewno chcesz usunac element o nazwie: Dioda <b>zenera</b>", "Nie"},
        NamedBox{"Modify", [](TMainF& f) { Ui(f).EdytujRodzajSB->click(); }, "Modyfikacja",
                 "Czy napewno chcesz zmodyfikowac element o nazwie: Dioda <b>zenera</b>", "Nie"},
        NamedBox{"Shortage",
                 [](TMainF& f) {
                     // Five is more than the one piece on hand, so the take ends in the shortage
                     // box and takes nothing.
                     Ui(f).PojStanIloscE->setText("5");
                     Ui(f).PojStanZabierzSB->click();
                 },
                 QString::fromUtf8("Brak elementów"),
                 "Nie ma takiej ilosci elementu: Dioda <b>zenera</b>", "OK"}),
    ByWhat);

} // namespace
