/*
 * Drives the settings dialog through the real main window and checks what reaches the shared
 * options, the stock file and the window's layout. The fixture builds the dialog over the
 * document's own options, and WhileOpen clicks the opening button, acts while the modal loop runs
 * and returns once the dialog has closed. A test sets the options first, looks at or changes
 * controls inside WhileOpen, and reads the options again afterwards. Closing is the step that
 * carries the controls back into the options, by button, title bar or Escape.
 */
#include "app/ui/MainForm.h"
#include "settings/ui/OpcjeForm.h"
#include "support/MainWindow.h"
#include "support/ScriptedPlatform.h"
#include "support/TestFiles.h"
#include "support/WindowControls.h"
#include "widgets/KindListBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>

using namespace wm;
using wm::test::OptionsControls;
using wm::test::OptionsUi;
using wm::test::ScriptedPlatform;
using wm::test::Ui;

namespace {

// The main window (default stock file) with its settings dialog; the dialog
// is opened through the main window's button handler.
class SettingsDialog : public test::MainWindowTest<> {
protected:
    // The window must exist before settings() can be called, since that reaches the options
    // through mainF; the dialog comes next, and only then can the window be given a pointer to it.
    void SetUp() override {
        OpenFolder();
        opcjeF = std::make_unique<TOpcjeF>(settings(), mainF.get());
        mainF->SetDialogs(nullptr, opcjeF.get());
    }
    // Cleared before the fixture goes: opcjeF, a member of this class, is destroyed before the
    // inherited mainF, which would otherwise keep a pointer to a dead dialog.
    void TearDown() override { mainF->SetDialogs(nullptr, nullptr); }

    // Opens the dialog, runs act while it is up, and returns after it closed.
    // act closes it; if it does not, the test fails and the dialog is closed.
    void WhileOpen(const std::function<void(TOpcjeF&)>& act) {
        bool ran = false;
        // Queued before the click because click() does not return while the dialog is up; the
        // timer fires inside the dialog's own event loop. The captured references hold because
        // this function is still waiting in click() then.
        QTimer::singleShot(0, [&] {
            ran = true;
            EXPECT_EQ(QApplication::activeModalWidget(), opcjeF.get());
            act(*opcjeF);
            // Without this close, a test whose act forgot to shut the dialog would hang in click()
            // instead of failing.
            if (opcjeF->isVisible()) {
                ADD_FAILURE() << "the dialog is still open";
                opcjeF->close();
            }
        });
        Ui(*mainF).OpcjeSB->click();
        EXPECT_TRUE(ran);
    }
    void CloseWithButton() { ui().OpcjeOK->click(); }
    const OptionsControls& ui() const { return OptionsUi(*opcjeF); }
    Settings& settings() { return mainF->Document().Options(); }

    std::unique_ptr<TOpcjeF> opcjeF;
};

TEST_F(SettingsDialog, ControlsAsDesigned) {
    EXPECT_EQ(opcjeF->windowTitle(), "Ustawienia");
    // Wider by a column for the search's later ways.
    EXPECT_EQ(opcjeF->minimumSize(), QSize(482, 358));
    EXPECT_EQ(opcjeF->maximumSize(), QSize(482, 358));
    EXPECT_FALSE(opcjeF->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(opcjeF->windowFlags() & Qt::WindowMinimizeButtonHint);

    EXPECT_EQ(ui().GroupBox1->title(), "  Podpowiedzi i Komunikaty  ");
    EXPECT_EQ(ui().GroupBox2->title(), "  Wygląd i Proporcje  ");
    EXPECT_EQ(ui().GroupBox3->title(), "  Wyszukiwanie i Statystyka  ");
    EXPECT_EQ(ui().OPodpowiedziB->text(), "Pokazuj Podpowiedzi");
    EXPECT_EQ(ui().OKomIB->text(), "Wyświetlaj Informacje");
    EXPECT_EQ(ui().OKomBB->text(), "Wyświetlaj Błędy");
    EXPECT_EQ(ui().OKomPB->text(), "Pytaj o Potwierdzenie");
    EXPECT_EQ(ui().OSzukajDynB->text(), "Szukaj Dynamicznie");
    EXPECT_EQ(ui().OPokazStatB->text(), "Pokazuj Statystyki w Opisie");
    EXPECT_EQ(ui().OProporcjeB->minimum(), 0);
    EXPECT_EQ(ui().OProporcjeB->maximum(), 30);
    EXPECT_EQ(ui().OProporcjeB->tickPosition(), QSlider::TicksBelow);
    // The slider's value before any opening. Showing the dialog replaces it with 30 minus
    // Proportion, which is 30 for the default file.
    EXPECT_EQ(ui().OProporcjeB->value(), 7);
    EXPECT_EQ(ui().OpcjeOK->geometry(), QRect(187, 315, 36, 36));
    EXPECT_EQ(ui().GroupBox3->geometry(), QRect(8, 216, 217, 81));
    EXPECT_EQ(ui().OPokazStatB->geometry(), QRect(8, 48, 201, 17));
    EXPECT_EQ(ui().GroupBox4->title(), "  Wyszukiwanie rozszerzone  ");
    EXPECT_EQ(ui().GroupBox4->geometry(), QRect(233, 216, 241, 81));
    for (const auto& [box, caption] :
         {std::pair{ui().OBezPolskichB, "Szukaj bez polskich znaków"},
          std::pair{ui().OWartosciB, "Rozpoznawaj wartości elementów"}}) {
        EXPECT_EQ(box->text(), QString::fromUtf8(caption));
        EXPECT_EQ(box->accessibleName(), QString::fromUtf8(caption));
        // The whole caption shows.
        EXPECT_LE(box->sizeHint().width(), box->width()) << caption;
    }

    // Tab runs through the controls in this order and back to the first.
    std::vector<QString> order;
    QWidget* w = ui().OPodpowiedziB;
    // The focus chain is a ring that also holds widgets Tab skips, so these are filtered out. The
    // condition stands at the end of the loop because the walk starts on the widget that ends it.
    // OpcjeOK is not in the expected list, so Tab must not stop there.
    do {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled()) order.push_back(w->objectName());
        w = w->nextInFocusChain();
    } while (w != ui().OPodpowiedziB);
    EXPECT_EQ(order, (std::vector<QString>{"OPodpowiedziB", "OKomIB", "OKomBB", "OKomPB",
                                           "OProporcjeB", "OSzukajDynB", "OPokazStatB",
                                           "OBezPolskichB", "OWartosciB", "OCenyZamowienCB"}));
}

TEST_F(SettingsDialog, ShowsTheSwitchesAndLeavesThemAsTheyWere) {
    // Neighbouring switches get opposite values, so a box tied to the next one's setting shows up;
    // the second pass turns them all round, so a box stuck in one state does too.
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first);
        settings().ShowHints = first;
        settings().ShowInfo = !first;
        settings().ShowErrors = first;
        settings().AskConfirm = !first;
        settings().DynamicSearch = first;
        settings().ShowStats = !first;
        settings().searchWithoutPolish = first;
        settings().recognizeValues = !first;
        WhileOpen([&](TOpcjeF& d) {
            const OptionsControls& o = OptionsUi(d);
            EXPECT_EQ(o.OPodpowiedziB->isChecked(), first);
            EXPECT_EQ(o.OKomIB->isChecked(), !first);
            EXPECT_EQ(o.OKomBB->isChecked(), first);
            EXPECT_EQ(o.OKomPB->isChecked(), !first);
            EXPECT_EQ(o.OSzukajDynB->isChecked(), first);
            EXPECT_EQ(o.OPokazStatB->isChecked(), !first);
            EXPECT_EQ(o.OBezPolskichB->isChecked(), first);
            EXPECT_EQ(o.OWartosciB->isChecked(), !first);
            CloseWithButton();
        });
        // Closing writes the controls back, so an untouched dialog must return the values it was
        // given.
        EXPECT_EQ(settings().ShowHints, first);
        EXPECT_EQ(settings().ShowInfo, !first);
        EXPECT_EQ(settings().ShowErrors, first);
        EXPECT_EQ(settings().AskConfirm, !first);
        EXPECT_EQ(settings().DynamicSearch, first);
        EXPECT_EQ(settings().ShowStats, !first);
        EXPECT_EQ(settings().searchWithoutPolish, first);
        EXPECT_EQ(settings().recognizeValues, !first);
    }
}

// The search's ways, ticked by the mouse, are saved after the window's size,
// only when on: before, the settings line is as it was.
TEST_F(SettingsDialog, SearchWaysTickedAreSavedAfterTheSize) {
    // Saved once before the ticks, so that both files compared below were written by the program
    // and can differ only by the ticks.
    Ui(*mainF).ZapiszSB->click();
    const std::string before = test::ReadBytes(Path());
    const std::string firstLine = before.substr(0, before.find("\r\n"));
    EXPECT_EQ(firstLine.find("<d|"), std::string::npos);
    EXPECT_EQ(firstLine.find("<v|"), std::string::npos);
    WhileOpen([&](TOpcjeF& d) {
        const OptionsControls& o = OptionsUi(d);
        for (QCheckBox* box : {o.OBezPolskichB, o.OWartosciB})
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        test::KeepPicture(&d, "settings");
        CloseWithButton();
    });
    EXPECT_TRUE(settings().searchWithoutPolish);
    EXPECT_TRUE(settings().recognizeValues);
    Ui(*mainF).ZapiszSB->click();
    const std::string after = test::ReadBytes(Path());
    // Both tags go at the very end of the old first line, d before v; the next check holds the
    // rest of the file to the same bytes.
    EXPECT_EQ(after.substr(0, after.find("\r\n")), firstLine + "<d|1|d><v|1|v>");
    EXPECT_EQ(after.substr(after.find("\r\n")), before.substr(before.find("\r\n")));
}

// The slider runs against the setting: shown is 30 minus proportion once that is held to 0 to 30,
// and returned is 30 minus shown. So 12 shows 18 and comes back as 12, while 45 is held to 30,
// shows 0 and comes back as 30.
struct ProportionCase {
    const char* name;
    int32_t proportion;
    int shown;        // slider position while open
    int32_t returned; // Proportion after closing untouched
};
// Lets GoogleTest name the case in its messages instead of printing the struct's bytes.
void PrintTo(const ProportionCase& c, std::ostream* os) {
    *os << c.name;
}

class ProportionRoundTrip : public SettingsDialog,
                            public ::testing::WithParamInterface<ProportionCase> {};

TEST_P(ProportionRoundTrip, ShowsReversedAndHeldToTheSlider) {
    const ProportionCase& c = GetParam();
    settings().Proportion = c.proportion;
    WhileOpen([&](TOpcjeF& d) {
        EXPECT_EQ(OptionsUi(d).OProporcjeB->value(), c.shown);
        CloseWithButton();
    });
    // Even an untouched close writes the slider's value, so opening and closing brings an
    // out-of-range setting into range.
    EXPECT_EQ(settings().Proportion, c.returned);
}

// The smallest number guards the order of the arithmetic: 30 - INT32_MIN does not fit in 32 bits,
// so the value has to be limited before the subtraction or reckoned in a wider type.
INSTANTIATE_TEST_SUITE_P(Values, ProportionRoundTrip,
                         ::testing::Values(ProportionCase{"Halves", 0, 30, 0},
                                           ProportionCase{"Inside", 12, 18, 12},
                                           ProportionCase{"Narrowest", 30, 0, 30},
                                           ProportionCase{"AboveComesBackAs30", 45, 0, 30},
                                           ProportionCase{"BelowComesBackAs0", -5, 30, 0},
                                           ProportionCase{"LargestWholeNumber", INT32_MAX, 0, 30},
                                           ProportionCase{"SmallestWholeNumber", INT32_MIN, 30, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// close must have shut the dialog by the time it returns, because WhileOpen looks at isVisible()
// straight after.
struct CloseCase {
    const char* name;
    std::function<void(TOpcjeF&)> close;
};
void PrintTo(const CloseCase& c, std::ostream* os) {
    *os << c.name;
}

class EveryWayOfClosing : public SettingsDialog, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(EveryWayOfClosing, KeepsWhatTheControlsShow) {
    // Default file: every switch on but statistics, Proportion 0.
    WhileOpen([&](TOpcjeF& d) {
        const OptionsControls& o = OptionsUi(d);
        // Turning each box over gives the opposite of the default, so a close that threw the
        // changes away would fail the checks below. Slider 5 has to come back as Proportion 30 - 5
        // = 25.
        for (QCheckBox* box :
             {o.OPodpowiedziB, o.OKomIB, o.OKomBB, o.OKomPB, o.OSzukajDynB, o.OPokazStatB})
            box->setChecked(!box->isChecked());
        o.OProporcjeB->setValue(5);
        GetParam().close(d);
    });
    EXPECT_FALSE(settings().ShowHints);
    EXPECT_FALSE(settings().ShowInfo);
    EXPECT_FALSE(settings().ShowErrors);
    EXPECT_FALSE(settings().AskConfirm);
    EXPECT_FALSE(settings().DynamicSearch);
    EXPECT_TRUE(settings().ShowStats);
    EXPECT_EQ(settings().Proportion, 25);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, EveryWayOfClosing,
    ::testing::Values(CloseCase{"OkButton", [](TOpcjeF& d) { OptionsUi(d).OpcjeOK->click(); }},
                      // What the title bar's close button sends to the window.
                      CloseCase{"WindowCloseButton",
                                [](TOpcjeF& d) {
                                    QCloseEvent event;
                                    // Sent to the native window, which exists here because the
                                    // dialog is showing. sendEvent delivers at once, so the dialog
                                    // is closed before the case returns; a posted event would come
                                    // too late for WhileOpen.
                                    QApplication::sendEvent(d.windowHandle(), &event);
                                }},
                      CloseCase{"EscapeKey",
                                [](TOpcjeF& d) { QTest::keyClick(&d, Qt::Key_Escape); }}),
    [](const auto& info) { return std::string(info.param.name); });

struct LayoutCase {
    const char* name;
    int slider; // -1: left as shown
    int32_t proportion;
    int listWidth; // of CzesciLB in a client area 1000 wide
};
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class LayoutAfterClosing : public SettingsDialog,
                           public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutAfterClosing, MovesTheColumnsAtOnce) {
    const LayoutCase& c = GetParam();
    mainF->resize(1000, 600);
    Ui(*mainF).CzesciLB->setGeometry(0, 0, 1, 1); // only a new layout puts it back
    WhileOpen([&](TOpcjeF& d) {
        if (c.slider >= 0) OptionsUi(d).OProporcjeB->setValue(c.slider);
        CloseWithButton();
    });
    EXPECT_EQ(settings().Proportion, c.proportion);
    // Height 600 less 5 pixels at the top and 5 at the bottom gives 590. For slider 20 the setting
    // is 10, so the list is 985 / 2 = 492, cut to a whole number, less 100, which is 392.
    EXPECT_EQ(Ui(*mainF).CzesciLB->geometry(), QRect(5, 5, c.listWidth, 590));
}

// Proportion 0 halves the usable 985 pixels; each unit takes 1 % of 1000 off the list.
INSTANTIATE_TEST_SUITE_P(Slider, LayoutAfterClosing,
                         ::testing::Values(LayoutCase{"UntouchedStillLaysOut", -1, 0, 492},
                                           LayoutCase{"FarLeftIs30PercentNarrower", 0, 30, 192},
                                           LayoutCase{"FarRightIsHalves", 30, 0, 492},
                                           LayoutCase{"InBetween", 20, 10, 392}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two hints are followed: the main window's button changes when the dialog closes or ApplyHints
// runs, while the dialog's own button changes when the dialog closes, and so shows the choice made
// at the previous close.
TEST_F(SettingsDialog, TooltipsFollowTheBoxWhenItCloses) {
    ASSERT_TRUE(settings().ShowHints); // default file
    const QString mainHint = "Wyświetla opcje programu";
    WhileOpen([&](TOpcjeF& d) {
        EXPECT_EQ(OptionsUi(d).OpcjeOK->toolTip(), "") << "off in the first showing of a run";
        OptionsUi(d).OPodpowiedziB->setChecked(false);
        CloseWithButton();
    });
    EXPECT_EQ(Ui(*mainF).OpcjeSB->toolTip(), "");
    EXPECT_EQ(ui().OpcjeOK->toolTip(), "");

    // The main window's switch alone (as at a reload) leaves the dialog's hint alone.
    settings().ShowHints = true;
    mainF->ApplyHints();
    EXPECT_EQ(Ui(*mainF).OpcjeSB->toolTip(), mainHint);
    EXPECT_EQ(ui().OpcjeOK->toolTip(), "");

    WhileOpen([&](TOpcjeF& d) {
        EXPECT_TRUE(OptionsUi(d).OPodpowiedziB->isChecked());
        EXPECT_EQ(OptionsUi(d).OpcjeOK->toolTip(), "");
        CloseWithButton();
    });
    EXPECT_EQ(Ui(*mainF).OpcjeSB->toolTip(), mainHint);
    WhileOpen([&](TOpcjeF& d) {
        EXPECT_EQ(OptionsUi(d).OpcjeOK->toolTip(), "Zamyka opcje")
            << "from the showing after a ticked close";
        OptionsUi(d).OPodpowiedziB->setChecked(false);
        CloseWithButton();
    });
    EXPECT_EQ(ui().OpcjeOK->toolTip(), "");
    EXPECT_EQ(Ui(*mainF).OpcjeSB->toolTip(), "");
}

TEST_F(SettingsDialog, StatisticsWaitForTheNextRefreshOfTheDetails) {
    ASSERT_FALSE(settings().ShowStats);
    const QString before = Ui(*mainF).InfoM->toPlainText();
    WhileOpen([&](TOpcjeF& d) {
        OptionsUi(d).OPokazStatB->setChecked(true);
        CloseWithButton();
    });
    EXPECT_TRUE(settings().ShowStats);
    // Closing stores the switch but does not rebuild the text of InfoM; ShowKindInfo does that and
    // takes the switch into account.
    EXPECT_EQ(Ui(*mainF).InfoM->toPlainText(), before);
    mainF->ShowKindInfo();
    EXPECT_NE(Ui(*mainF).InfoM->toPlainText(), before);
}

TEST_F(SettingsDialog, OpensOverTheMainWindow) {
    mainF->show();
    mainF->move(10, 20); // away from the middle of the screen
    QPoint centre;
    WhileOpen([&](TOpcjeF& d) {
        centre = d.geometry().center();
        CloseWithButton();
    });
    // center() rounds to whole pixels, so odd and even sizes can put the centres one pixel apart
    // on each axis, 2 in all.
    EXPECT_LE((centre - mainF->geometry().center()).manhattanLength(), 2);
}

} // namespace
