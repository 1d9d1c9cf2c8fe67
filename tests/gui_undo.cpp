// Undo and redo through the real window: Ctrl+Z, Ctrl+Y, Ctrl+Shift+Z and the
// buttons over the right column, and the history the save writes beside the
// stock file.
#include "app/ui/MainForm.h"
#include "store/codepage.h"
#include "store/journal.h"
#include "store/tagged.h"
#include "support/MainWindow.h"
#include "support/TableRows.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

using namespace wm;
using wm::test::Ui;

namespace {

using test::Shot;

using test::ByWhat;
using test::operator<<;

const std::string Resistor = KindLine("Rezystor 1k", "50", "2", "opornik", "", "0,03");
const std::string Capacitor = KindLine("Kondensator 100nF", "10", "0", "C100n", "", "0,1");
const std::string Timer = KindLine("NE555", "7", "1", "", "", "1,2");

// The window shown and active, so that keys reach it as a user's do; boxes
// and questions off.
class UndoTest : public test::MainWindowTest<> {
protected:
    void SetUp() override {
        Open({Resistor, Capacitor, Timer}, false);
        mainF->show();
        QApplication::setActiveWindow(mainF.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(mainF.get()));
    }
    void Keys(QWidget* focused, Qt::Key key, Qt::KeyboardModifiers modifiers) {
        focused->setFocus();
        QTest::keyClick(focused, key, modifiers);
    }
    void Undo() { Keys(ui().CzesciLB, Qt::Key_Z, Qt::ControlModifier); }
    void Redo() { Keys(ui().CzesciLB, Qt::Key_Y, Qt::ControlModifier); }
    // The file's bytes after a save with Ctrl+S.
    std::string Saved() {
        Keys(ui().CzesciLB, Qt::Key_S, Qt::ControlModifier);
        EXPECT_FALSE(mainF->Document().UnsavedChanges());
        return test::ReadBytes(Path());
    }

public:
    void SelectKind(const char* name) {
        for (int i = 0; i < ui().CzesciLB->Count(); ++i)
            if (ui().CzesciLB->Item(i) == name) return Select(i);
        FAIL() << "no entry " << name;
    }
};

struct StepCase {
    const char* what;
    std::function<void(UndoTest&, const test::WindowControls&)> make;
    const char* hint; // the undo button's hint after the step
};

class UndoStepTest : public UndoTest, public ::testing::WithParamInterface<StepCase> {};

// Each step undone by Ctrl+Z and redone by Ctrl+Y: a save after the undo
// writes the file as it was before, after the redo as the step left it.
TEST_P(UndoStepTest, CtrlZAndCtrlYTakeTheStepBackAndMakeItAgain) {
    const std::string before = Saved();
    EXPECT_FALSE(ui().CofnijSB->isEnabled());
    GetParam().make(*this, ui());
    EXPECT_EQ(ui().CofnijSB->accessibleName(), QString::fromUtf8(GetParam().hint));
    const std::string after = Saved();
    ASSERT_NE(after, before);

    Undo();
    EXPECT_TRUE(mainF->Document().UnsavedChanges()) << "undone after a save: unsaved again";
    EXPECT_FALSE(ui().CofnijSB->isEnabled());
    EXPECT_TRUE(ui().PonowSB->isEnabled());
    EXPECT_EQ(Entries(), (std::vector<std::string>{"Kondensator 100nF", "NE555", "Rezystor 1k"}));
    EXPECT_EQ(Saved(), before);

    Redo();
    EXPECT_EQ(Saved(), after);
    // Ctrl+Shift+Z redoes too.
    Undo();
    Keys(ui().CzesciLB, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Saved(), after);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, UndoStepTest,
    ::testing::Values(
        StepCase{"SingleTake",
                 [](UndoTest& t, const test::WindowControls& ui) {
                     t.SelectKind("NE555");
                     ui.EdytujPojStanSB->click();
                     ui.PojStanIloscE->setText("3");
                     ui.PojStanZabierzSB->click();
                     ui.PojStanOK->click();
                 },
                 "Cofnij: zabrano 3 szt. NE555"},
        StepCase{"EditListTake",
                 [](UndoTest&, const test::WindowControls& ui) {
                     ui.EdytujStanySB->click();
                     ui.StanIloscM->setPlainText(
                         "<i|2|i> <n|NE555|n>\n<i|5|i> <n|rezystor 1k|n>\n<i|1|i> <n|NE555|n>");
                     ui.DoCzegoE->setText(QString::fromUtf8("płytka zegara"));
                     ui.StanZabierzListaSB->click();
                     ui.StanyOK->click();
                 },
                 "Cofnij: zabrano z listy: 2 rodzajów"},
        StepCase{"KindDeletion",
                 [](UndoTest& t, const test::WindowControls& ui) {
                     t.SelectKind("Kondensator 100nF");
                     ui.PokazRodzajeSB->click();
                     ui.UsunRodzajSB->click();
                     ui.RodzajOK->click();
                 },
                 "Cofnij: usunięto Kondensator 100nF"}),
    ByWhat);

// Inside a text field Ctrl+Z is the field's own undo; the stock stays.
TEST_F(UndoTest, InATextFieldCtrlZUndoesTheTyping) {
    SelectKind("NE555");
    ui().EdytujPojStanSB->click();
    ui().PojStanIloscE->setText("2");
    ui().PojStanZabierzSB->click();
    const std::string taken(lines[2]);
    ui().PojStanOK->click();
    ui().PokazRodzajeSB->click();
    ui().NazwaRodzajE->clear();
    ui().NazwaRodzajE->setFocus();
    QTest::keyClicks(ui().NazwaRodzajE, "abc");
    Keys(ui().NazwaRodzajE, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NE(ui().NazwaRodzajE->text(), "abc");
    EXPECT_EQ(lines[2], taken);
    // The buttons do what the keys do.
    ui().CofnijSB->click();
    EXPECT_EQ(lines[2], Timer);
    EXPECT_EQ(ui().PonowSB->accessibleName(), QString::fromUtf8("Ponów: zabrano 2 szt. NE555"));
    ui().PonowSB->click();
    EXPECT_EQ(lines[2], taken);
}

// Undone back to the save, the stock is saved again; a new step drops what
// could have been redone; a reload leaves nothing to undo.
TEST_F(UndoTest, SavedStateNewStepsAndReload) {
    SelectKind("NE555");
    ui().EdytujPojStanSB->click();
    ui().PojStanIloscE->setText("1");
    ui().PojStanZabierzSB->click();
    Saved();
    ui().PojStanZabierzSB->click();
    EXPECT_TRUE(mainF->Document().UnsavedChanges());
    Undo();
    EXPECT_FALSE(mainF->Document().UnsavedChanges()) << "as saved";
    ui().PojStanDodajSB->click();
    EXPECT_FALSE(ui().PonowSB->isEnabled());
    ui().PrzeladujListeSB->click();
    EXPECT_FALSE(ui().CofnijSB->isEnabled());
    Undo();
    EXPECT_EQ(lines[2], KindLine("NE555", "6", "2", "", "", "1,2")) << "the file as saved";
}

// The entries a save appends to the journal, and one kind's history in the
// dialog, newest first, with a search of notes across kinds.
TEST_F(UndoTest, TheSaveWritesTheJournalAndTheDialogShowsAKindsHistory) {
    SelectKind("NE555");
    ui().EdytujPojStanSB->click();
    ui().PojStanIloscE->setText("4");
    ui().PojStanDodajSB->click();
    ui().PojStanOK->click();
    ui().EdytujStanySB->click();
    ui().StanIloscM->setPlainText("<i|2|i> <n|NE555|n>\n<i|1|i> <n|Rezystor 1k|n>");
    ui().DoCzegoE->setText(QString::fromUtf8("płytka zegara"));
    ui().StanZabierzListaSB->click();
    Shot(mainF.get(), "edit-list");
    ui().StanyOK->click();
    Shot(mainF.get(), "main-window");
    Undo();
    Saved();

    const std::vector<HistoryEntry> journal = ReadJournal(Path() + ".historia");
    ASSERT_EQ(journal.size(), 5u);
    EXPECT_EQ(journal[0].what, HistoryWhat::Added);
    EXPECT_EQ(journal[0].pieces, 4);
    EXPECT_EQ(journal[1].what, HistoryWhat::Taken);
    EXPECT_EQ(journal[1].note, FromUnicode("płytka zegara"));
    EXPECT_TRUE(journal[3].undone && journal[4].undone);
    EXPECT_EQ(journal[0].when.size(), 19u) << journal[0].when;

    // One more, not yet saved, shows too.
    SelectKind("NE555");
    ui().EdytujPojStanSB->click();
    ui().PojStanIloscE->setText("1");
    ui().PojStanZabierzSB->click();
    std::vector<QStringList> rows;
    QStringList noted;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        auto* list = dialog->findChild<QTreeWidget*>("HistoriaLV");
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QStringList row;
            for (int column : {1, 2, 4})
                row.push_back(list->topLevelItem(i)->text(column));
            rows.push_back(row);
        }
        Shot(dialog, "history");
        auto* search = dialog->findChild<QLineEdit*>("SzukajNotatkiE");
        QTest::keyClicks(search, "zegar");
        Shot(dialog, "history-notes");
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            noted.push_back(list->topLevelItem(i)->text(3));
        dialog->accept();
    });
    ui().HistoriaSB->click();
    const QString undone = QString::fromUtf8("cofnięto: zabrano");
    EXPECT_EQ(rows, (std::vector<QStringList>{{"zabrano", "1", ""},
                                              {undone, "2", QString::fromUtf8("płytka zegara")},
                                              {"zabrano", "2", QString::fromUtf8("płytka zegara")},
                                              {"dodano", "4", ""}}));
    EXPECT_EQ(noted, (QStringList{"Rezystor 1k", "NE555", "Rezystor 1k", "NE555"}));
}

} // namespace
