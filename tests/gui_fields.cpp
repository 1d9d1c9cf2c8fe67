// What the user types into the real fields and memos of the main window:
// real key events through QTest, the focus as the shown window moves it, and
// values longer than Qt's default limit of a line edit.
#include "app/ui/MainForm.h"
#include "store/errors.h"
#include "store/settings.h"
#include "store/stockfile.h"
#include "store/tagged.h"
#include "support/MainWindow.h"
#include "support/ScriptedPlatform.h"
#include "support/TableRows.h"
#include "support/TestFiles.h"
#include "support/WindowControls.h"
#include "widgets/KindListBox.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace wm;
using wm::test::ScriptedPlatform;
using wm::test::Ui;

namespace {

using test::ByWhat;
using test::operator<<;

const std::string Resistor = KindLine("Rezystor 1k", "5", "2", "opornik", "opis ", "0,03");

// The main window shown and active on a stock of one kind, selected.
class FieldsTest : public test::MainWindowTest<> {
protected:
    void SetUp() override {
        Open({Resistor});
        mainF->ShowCentred();
        QApplication::setActiveWindow(mainF.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(mainF.get()));
        Select(0);
    }
    static std::string FocusName() {
        const QWidget* focus = QApplication::focusWidget();
        return focus ? focus->objectName().toStdString() : "none";
    }
    // Gives the widget the focus as a click would.
    void Focus(QWidget* widget) {
        widget->setFocus(Qt::MouseFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), widget);
    }
};

// ---- the two filtered fields -----------------------------------------------

// A control of the window with where Tab and Shift+Tab take the focus from
// it, by the window's tab order.
struct TabStop {
    const char* what;
    // Opens the control's panel and gives the control.
    std::function<QWidget*(TMainF&)> open;
    std::function<QWidget*(TMainF&)> next, previous;
};

// The editor's order: name, synonyms, description, price; after the price
// the focus goes round to the kind list.
const TabStop Price{"Price",
                    [](TMainF& f) -> QWidget* {
                        Ui(f).PokazRodzajeSB->click();
                        return Ui(f).CenaJE;
                    },
                    [](TMainF& f) -> QWidget* { return Ui(f).LokalizacjaRodzajE; },
                    [](TMainF& f) -> QWidget* { return Ui(f).OpisRodzajM; }};
// The last field of the kind editor: the datasheet's button takes no focus.
const TabStop Minimum{"Minimum",
                      [](TMainF& f) -> QWidget* {
                          Ui(f).PokazRodzajeSB->click();
                          return Ui(f).MinimumRodzajE;
                      },
                      [](TMainF& f) -> QWidget* { return Ui(f).KartaRodzajE; },
                      [](TMainF& f) -> QWidget* { return Ui(f).LokalizacjaRodzajE; }};
const TabStop Datasheet{"Datasheet",
                        [](TMainF& f) -> QWidget* {
                            Ui(f).PokazRodzajeSB->click();
                            return Ui(f).KartaRodzajE;
                        },
                        [](TMainF& f) -> QWidget* { return Ui(f).CzesciLB; },
                        [](TMainF& f) -> QWidget* { return Ui(f).MinimumRodzajE; }};
// The panel's only field, between the search bar and the details.
const TabStop Quantity{"Quantity",
                       [](TMainF& f) -> QWidget* {
                           Ui(f).EdytujPojStanSB->click();
                           return Ui(f).PojStanIloscE;
                       },
                       [](TMainF& f) -> QWidget* { return Ui(f).CzesciLB; },
                       [](TMainF& f) -> QWidget* { return Ui(f).InfoM; }};
const TabStop KindDescription{"KindDescription",
                              [](TMainF& f) -> QWidget* {
                                  Ui(f).PokazRodzajeSB->click();
                                  return Ui(f).OpisRodzajM;
                              },
                              [](TMainF& f) -> QWidget* { return Ui(f).CenaJE; },
                              [](TMainF& f) -> QWidget* { return Ui(f).SynonimyRodzajE; }};
// The list, the memo and the note of what the list is for are the only
// controls that take the focus while the edit list is open.
const TabStop EditList{"EditList",
                       [](TMainF& f) -> QWidget* {
                           Ui(f).EdytujStanySB->click();
                           return Ui(f).StanIloscM;
                       },
                       [](TMainF& f) -> QWidget* { return Ui(f).DoCzegoE; },
                       [](TMainF& f) -> QWidget* { return Ui(f).CzesciLB; }};

// ---- the two filtered fields -----------------------------------------------

class FilteredFieldTest : public FieldsTest, public ::testing::WithParamInterface<TabStop> {};

TEST_P(FilteredFieldTest, DeleteDeletesAndEditingKeysWork) {
    auto* field = static_cast<QLineEdit*>(GetParam().open(*mainF));
    Focus(field);
    field->setText("123");
    field->setCursorPosition(1);
    // Delete as X11 delivers it, with a text of its own.
    QTest::sendKeyEvent(QTest::Click, field, Qt::Key_Delete, QString(QChar(0x7f)), Qt::NoModifier);
    EXPECT_EQ(field->text(), "13");
    QTest::keyClick(field, Qt::Key_Home);
    QTest::keyClicks(field, "9");
    EXPECT_EQ(field->text(), "913");
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClick(field, Qt::Key_Left);
    QTest::keyClicks(field, "4");
    EXPECT_EQ(field->text(), "9143");
    QTest::keyClick(field, Qt::Key_Right);
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(field->text(), "914");
    // Letters, blanks and Enter are still discarded.
    QTest::keyClicks(field, "a -");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(field->text(), "914");
}

TEST_P(FilteredFieldTest, ClipboardShortcutsStayDiscarded) {
    auto* field = static_cast<QLineEdit*>(GetParam().open(*mainF));
    Focus(field);
    QApplication::clipboard()->setText("777");
    field->setText("12");
    field->selectAll();
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(field->text(), "12");
    EXPECT_EQ(QApplication::clipboard()->text(), "777");
}

INSTANTIATE_TEST_SUITE_P(Keys, FilteredFieldTest, ::testing::Values(Price, Quantity, Minimum),
                         ByWhat);

// ---- Tab in the filtered fields and the memos --------------------------------

QString TextOf(const QWidget* control) {
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(control)) return memo->toPlainText();
    return static_cast<const QLineEdit*>(control)->text();
}

class TabTest : public FieldsTest, public ::testing::WithParamInterface<TabStop> {};

TEST_P(TabTest, TabAndShiftTabMoveTheFocusAndLeaveTheText) {
    QWidget* control = GetParam().open(*mainF);
    if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
        memo->setPlainText("linia 1\nlinia 2");
        memo->moveCursor(QTextCursor::End);
    } else {
        static_cast<QLineEdit*>(control)->setText("12");
    }
    const QString text = TextOf(control);
    Focus(control);
    QTest::keyClick(control, Qt::Key_Tab);
    EXPECT_EQ(FocusName(), GetParam().next(*mainF)->objectName().toStdString());
    Focus(control);
    QTest::keyClick(control, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(FocusName(), GetParam().previous(*mainF)->objectName().toStdString());
    EXPECT_EQ(TextOf(control), text);
}

INSTANTIATE_TEST_SUITE_P(Keys, TabTest,
                         ::testing::Values(Price, Quantity, KindDescription, EditList, Minimum,
                                           Datasheet),
                         ByWhat);

// A description typed with Tab between its words is saved without one.
TEST_F(FieldsTest, DescriptionTypedWithTabsHasNone) {
    Ui(*mainF).PokazRodzajeSB->click();
    Ui(*mainF).OpisRodzajM->clear();
    Focus(Ui(*mainF).OpisRodzajM);
    QTest::keyClicks(Ui(*mainF).OpisRodzajM, "ab");
    QTest::keyClick(Ui(*mainF).OpisRodzajM, Qt::Key_Tab);
    Focus(Ui(*mainF).OpisRodzajM);
    QTest::keyClicks(Ui(*mainF).OpisRodzajM, "cd");
    platform.AnswerNext(true);
    Ui(*mainF).EdytujRodzajSB->click();
    EXPECT_EQ(TagValue(lines[0], 'o'), "abcd ");
}

// ---- values longer than a line edit's default limit --------------------------

TEST_F(FieldsTest, NameOfFortyThousandCharactersSurvivesAChangeOfPrice) {
    std::string name;
    for (int i = 0; name.size() < 40000; ++i)
        name += "Dioda " + std::to_string(i) + " \xB3\xB9 ";
    name.resize(40000);
    name.back() = 'x';
    const std::string synonyms(33000, 's');
    lines.replace(0, KindLine(name, "5", "2", synonyms, "opis ", "0,03"));
    mainF->RefreshKindList();
    Ui(*mainF).CzesciLB->SetItemIndex(0);
    test::ClickSelected(*mainF);
    Ui(*mainF).PokazRodzajeSB->click();
    Focus(Ui(*mainF).CenaJE);
    Ui(*mainF).CenaJE->selectAll();
    QTest::keyClicks(Ui(*mainF).CenaJE, "1,5");
    platform.AnswerNext(true);
    Ui(*mainF).EdytujRodzajSB->click();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(TagValue(lines[0], 'n') == name) << "the name came back cut or changed";
    EXPECT_TRUE(TagValue(lines[0], 's') == synonyms) << "the synonyms came back cut or changed";
    EXPECT_EQ(TagValue(lines[0], 'c'), "1,5");
}

// ---- no English text from the kind list ----------------------------------------

TEST_F(FieldsTest, KindListAskedForAnEntryItDoesNotHaveAnswersInPolish) {
    Guarded(mainF.get(), [&] { Ui(*mainF).CzesciLB->Item(Ui(*mainF).CzesciLB->Count()); });
    Guarded(mainF.get(), [&] { Ui(*mainF).CzesciLB->Item(-1); });
    ASSERT_EQ(platform.boxes.size(), 2u);
    for (const auto& box : platform.boxes)
        EXPECT_TRUE(box.text.startsWith(QString::fromUtf8("Lista elementów nie ma pozycji")))
            << box.text.toStdString();
}

} // namespace
