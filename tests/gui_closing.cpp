// Closing the main window and the end of the session with changes to the
// stock not yet saved: the question, each of its answers, and what reaches the
// disk.
#include "app/ui/MainForm.h"
#include "settings/ui/OpcjeForm.h"
#include "store/settings.h"
#include "store/stockfile.h"
#include "store/tagged.h"
#include "support/MainWindow.h"
#include "support/RealBoxes.h"
#include "support/ScriptedPlatform.h"
#include "support/TableRows.h"
#include "support/TestFiles.h"
#include "support/WindowControls.h"
#include "support/WithoutOverrides.h"
#include "widgets/KindListBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using namespace wm;
using wm::test::OptionsControls;
using wm::test::OptionsUi;
using wm::test::RealBoxes;
using wm::test::ScriptedPlatform;
using wm::test::Ui;
using Kind = ScriptedPlatform::Kind;

namespace {

using test::ByWhat;
using test::operator<<;

// In the file these two lines follow the settings line, Resistor first, though the list shows the
// capacitor first. Tests that read saved lines by index count in file order, and tests that select
// by index count in list order.
const std::string Resistor = KindLine("Rezystor 1k", "5", "2", "opornik", "", "0,03");
const std::string Capacitor = KindLine("Kondensator 100nF", "10", "0", "C100n", "", "0,1");
const QString CloseQuestion =
    QString::fromUtf8("Zapisać zmiany w magazynie przed zamknięciem programu?");
// Expected only when the settings alone differ. With the stock changed as well, the tests expect
// CloseQuestion instead.
const QString SettingsQuestion =
    QString::fromUtf8("Zapisać zmienione ustawienia przed zamknięciem programu?");

// The window shown on a stock of two kinds, listed as Kondensator 100nF,
// Rezystor 1k; every box allowed, questions asked unless a test clears it.
// A test may take the scripted platform away to see the real boxes.
class ClosingTest : public test::MainWindowTest<test::ScriptedUntilReset> {
protected:
    void Open(bool askConfirm = true) {
        test::TestStock({Resistor, Capacitor})
            .ShowInfo(true)
            .ShowErrors(true)
            .AskConfirm(askConfirm)
            .Write(Path());
        // Taken after the stock is written and before the window opens the folder, so a write made
        // while opening would also show up as a difference from it.
        original = test::ReadBytes(Path());
        OpenFolder();
        // The window must be shown: Closed() reads visibility, so an unshown window would pass for
        // a closed one, and CloseFromTheSystem() needs the native window that showing creates.
        mainF->show();
        // A box put up while opening would spoil the counts that the tests make later. A failed
        // ASSERT here leaves only this helper; the test body goes on.
        ASSERT_TRUE(platform->boxes.empty());
    }
    // A change of the stock through the kind editor.
    void AddKind(const char* name = "Nowy") {
        // Only the name is typed, so two calls in one test need different names to add two kinds.
        Ui(*mainF).NazwaRodzajE->setText(name);
        Ui(*mainF).NowyRodzajSB->click();
    }
    // The system's close command, as the title-bar button sends it.
    void CloseFromTheSystem() {
        // The event goes to the native window behind the widget, and Qt passes it on to the
        // widget's own close handling. sendEvent returns after that is done, so an answer must be
        // queued before this call.
        QCloseEvent event;
        QApplication::sendEvent(mainF->windowHandle(), &event);
    }
    bool Closed() const { return !mainF->isVisible(); }
    // The question, asked once since the last call.
    void ExpectAsked(const QString& question = CloseQuestion) {
        // The count is exact: a test that expects another box beside the question must take that
        // one off the list first. When this fails, the helper returns without clearing the list.
        ASSERT_EQ(platform->boxes.size(), 1u);
        EXPECT_EQ(platform->boxes[0].kind, Kind::QuestionCancel);
        EXPECT_EQ(platform->boxes[0].title, "Zamykanie");
        EXPECT_EQ(platform->boxes[0].text, question);
        EXPECT_TRUE(platform->boxes[0].hasOwner);
        // Emptied so that a second call in the same test counts only the boxes shown since this
        // one.
        platform->boxes.clear();
    }

    // The bytes of the stock file as Open() wrote it. Equality with them shows that nothing
    // reached the disk, and after a save the .bak file must hold them.
    std::string original;
};

// ---- the question and its answers ---------------------------------------------

enum class Closer { ZamknijSB, SystemClose };

struct CloseCase {
    // Gives the case its name in the test's full name, through ByWhat.
    const char* what;
    bool change;
    // The setting written to the stock file. It must make no difference to the closing question,
    // which one row checks by turning it off.
    bool askConfirm;
    Closer closer;
    // The answer given; unset when nothing may be asked.
    std::optional<Answer> answer;
    bool closes;
    // Whether the new kind must be in the file afterwards. Without it the file must keep its
    // original bytes.
    bool saved;
};

class CloseTest : public ClosingTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseTest, AsksOnlyAboutChangesAndDoesWhatTheAnswerSays) {
    const CloseCase& c = GetParam();
    Open(c.askConfirm);
    if (c.change) AddKind();
    // Taken after the change and before the closing, so it holds the added kind. A cancelled
    // closing must leave exactly these lines.
    const PackedLines memory = lines.packed();
    // Queued ahead because the box is answered while the click or the close event below is still
    // being handled.
    if (c.answer) platform->AnswerNextOfThree(*c.answer);
    if (c.closer == Closer::ZamknijSB)
        Ui(*mainF).ZamknijSB->click();
    else
        CloseFromTheSystem();
    if (c.answer)
        ExpectAsked();
    else
        EXPECT_TRUE(platform->boxes.empty());
    EXPECT_EQ(Closed(), c.closes);
    if (c.saved) {
        // Four lines: the settings, the resistor, the capacitor and the added kind. An unsaved
        // file has three.
        EXPECT_EQ(ReadStockFile(Path()).size(), 4u) << "the new kind saved";
        EXPECT_EQ(test::ReadBytes(Path() + ".bak"), original);
    } else {
        EXPECT_EQ(test::ReadBytes(Path()), original);
        // The stock file must be alone in the folder: neither a .bak copy nor a leftover, even a
        // hidden one, may appear when nothing is saved.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{"Warmelio.wlx"});
    }
    if (!c.closes) {
        EXPECT_EQ(lines.packed(), memory) << "the changes stay in the window";
    }
}

// The rows without a change carry an empty answer, which makes the test demand that no box
// appears. Take CancelKeepsTheWindow: a kind is added, ZamknijSB is clicked, one question is
// answered with Cancel, the window stays visible, and file and memory keep what they had.
INSTANTIATE_TEST_SUITE_P(
    Close, CloseTest,
    ::testing::Values(
        CloseCase{"NoChangesByTheButton", false, true, Closer::ZamknijSB, {}, true, false},
        CloseCase{"NoChangesFromTheSystem", false, true, Closer::SystemClose, {}, true, false},
        CloseCase{"YesSavesAndCloses", true, true, Closer::ZamknijSB, Answer::Yes, true, true},
        CloseCase{"YesFromTheSystem", true, true, Closer::SystemClose, Answer::Yes, true, true},
        CloseCase{"NoClosesWithoutSaving", true, true, Closer::SystemClose, Answer::No, true,
                  false},
        CloseCase{"CancelKeepsTheWindow", true, true, Closer::ZamknijSB, Answer::Cancel, false,
                  false},
        CloseCase{"AskedWithoutAskConfirm", true, false, Closer::SystemClose, Answer::Cancel, false,
                  false}),
    ByWhat);

// ---- what counts as a change ----------------------------------------------------

struct ChangeCase {
    const char* what;
    // Runs on the opened window before the closing and must have finished its work, nested dialogs
    // included, when it returns.
    std::function<void(TMainF& mainF)> act;
    // Whether closing must ask afterwards. When false, the window must close without a box.
    bool marks;
    // The question asked: about the stock, or about the settings alone.
    bool settingsOnly = false;
};

class ChangeMarkTest : public ClosingTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ChangeMarkTest, AsksOnClosingExactlyAfterAChangeOfTheStockOrTheSettings) {
    // The commands go ahead unasked; the closing question is asked all the same.
    Open(false);
    GetParam().act(*mainF);
    // The act may have shown boxes of its own, such as messages about the edit list. Dropping them
    // leaves only what the closing shows.
    platform->boxes.clear();
    // Cancel is the answer that leaves the window visible, so the check below also proves that the
    // closing waited for it. Nothing is queued when no question is expected.
    if (GetParam().marks) platform->AnswerNextOfThree(Answer::Cancel);
    Ui(*mainF).ZamknijSB->click();
    if (GetParam().marks) {
        ExpectAsked(GetParam().settingsOnly ? SettingsQuestion : CloseQuestion);
        EXPECT_FALSE(Closed());
    } else {
        EXPECT_TRUE(platform->boxes.empty());
        EXPECT_TRUE(Closed());
    }
}

// A row's act: the edit list given, then one of its buttons.
std::function<void(TMainF&)> EditList(const char* text,
                                      QToolButton* test::WindowControls::*button) {
    // Captured by value, since the function runs long after EditList has returned. The text is
    // kept as a pointer, so it must outlive the test, as a string literal does.
    return [=](TMainF& m) {
        Ui(m).StanIloscM->setPlainText(text);
        (Ui(m).*button)->click();
    };
}

// A row's act: the settings dialog opened by its button, given to change,
// each row's keys typed into it, then closed.
std::function<void(TMainF&)> InTheDialog(std::function<void(TOpcjeF&)> change) {
    return [=](TMainF& m) {
        // Built anew for each act from the options the window holds at that moment, so a second
        // act in the same test starts from what the first one left.
        TOpcjeF dialog(m.Document().Options(), &m);
        m.SetDialogs(nullptr, &dialog);
        // Must be set before the click: the click does not return while the dialog is up, and the
        // timer fires in the event loop that runs meanwhile. Capturing by reference is sound
        // because the locals outlive that loop.
        QTimer::singleShot(0, [&] {
            change(dialog);
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        Ui(m).OpcjeSB->click();
        // The dialog lives on this function's stack, so the window must let go of its pointer
        // before the function ends and the dialog is destroyed.
        m.SetDialogs(nullptr, nullptr);
    };
}

// A switch of the dialog toggled as a user does, by the space bar.
std::function<void(TOpcjeF&)> Toggle(QCheckBox* OptionsControls::*box) {
    // The member pointer picks the check box out of whichever dialog is passed in, so a table row
    // can name a switch before a dialog exists.
    return [=](TOpcjeF& d) {
        QCheckBox* const shown = OptionsUi(d).*box;
        // Focus goes to the box first, as it would for a user about to press a key on it.
        shown->setFocus();
        QTest::keyClick(shown, Qt::Key_Space);
    };
}

// A row's act: one piece added to the selected kind, then the button given.
std::function<void(TMainF&)> AddOneThen(QToolButton* test::WindowControls::*button) {
    return [=](TMainF& m) {
        // Makes an unsaved change first, so the second button has something to clear. A row that
        // expects no question thus proves that saving or reloading takes the mark away.
        Ui(m).PojStanDodajSB->click();
        (Ui(m).*button)->click();
    };
}

// Rows with one flag after the act leave settingsOnly false and expect the stock question when
// they expect one at all; a second true asks for the settings question. EditListOnlyAnalysed uses
// the same text as EditListTakes, so only the button pressed decides between them.
INSTANTIATE_TEST_SUITE_P(
    Stock, ChangeMarkTest,
    ::testing::Values(
        ChangeCase{"KindEditorAdds",
                   [](TMainF& m) {
                       Ui(m).NazwaRodzajE->setText("Nowy");
                       Ui(m).NowyRodzajSB->click();
                   },
                   true},
        ChangeCase{"KindEditorDeletes", [](TMainF& m) { Ui(m).UsunRodzajSB->click(); }, true},
        ChangeCase{"SingleKindAdds", [](TMainF& m) { Ui(m).PojStanDodajSB->click(); }, true},
        ChangeCase{"EditListTakes",
                   EditList("<i|1|i> <n|Rezystor 1k|n>", &test::WindowControls::StanZabierzListaSB),
                   true},
        ChangeCase{"ChangeUndoneByHand",
                   [](TMainF& m) {
                       // Adding a kind and deleting it again leaves the stock as it was, yet the
                       // question is still expected: a change of the stock counts even when a
                       // later one reverses it.
                       Ui(m).NazwaRodzajE->setText("Nowy");
                       Ui(m).NowyRodzajSB->click();
                       // With Nowy added the list reads Kondensator 100nF, Nowy, Rezystor 1k, so
                       // index 1 is the new kind. A change to the kinds above would move it.
                       Ui(m).CzesciLB->SetItemIndex(1);
                       test::ClickSelected(m);
                       Ui(m).UsunRodzajSB->click();
                   },
                   true},
        ChangeCase{"ChangeThenSave", AddOneThen(&test::WindowControls::ZapiszSB), false},
        ChangeCase{"ChangeThenReload", AddOneThen(&test::WindowControls::PrzeladujListeSB), false},
        ChangeCase{
            "EditListOnlyAnalysed",
            EditList("<i|1|i> <n|Rezystor 1k|n>", &test::WindowControls::StanAnalizujListeSB),
            false},
        ChangeCase{"EditListNamesNoKind",
                   EditList("<i|1|i> <n|Nieznany|n>", &test::WindowControls::StanZabierzListaSB),
                   false},
        ChangeCase{"SearchNarrowsTheList",
                   [](TMainF& m) {
                       // The search changes what the list shows and not the stock behind it, so it
                       // must not count as a change.
                       Ui(m).SzukajE->setText("kond");
                       Ui(m).SzukajSB->click();
                   },
                   false},
        ChangeCase{"SettingsHints", InTheDialog(Toggle(&OptionsControls::OPodpowiedziB)), true,
                   true},
        ChangeCase{"SettingsStatistics", InTheDialog(Toggle(&OptionsControls::OPokazStatB)), true,
                   true},
        ChangeCase{"SettingsDynamicSearch", InTheDialog(Toggle(&OptionsControls::OSzukajDynB)),
                   true, true},
        ChangeCase{"SettingsErrorBoxes", InTheDialog(Toggle(&OptionsControls::OKomBB)), true, true},
        ChangeCase{"SettingsProportion", InTheDialog([](TOpcjeF& d) {
                       // One press of the Left key must move the slider, so the proportion the
                       // window starts with has to leave room on that side.
                       QSlider* const slider = OptionsUi(d).OProporcjeB;
                       slider->setFocus();
                       QTest::keyClick(slider, Qt::Key_Left);
                   }),
                   true, true},
        ChangeCase{"SettingsAndStock",
                   [](TMainF& m) {
                       // Both kinds of change at once. settingsOnly stays false, so the question
                       // about the stock must be the one asked, and only that one.
                       InTheDialog(Toggle(&OptionsControls::OKomIB))(m);
                       Ui(m).PojStanDodajSB->click();
                   },
                   true},
        ChangeCase{"SettingsDialogUntouched", InTheDialog([](TOpcjeF&) {}), false},
        ChangeCase{"SettingsSwitchedAndBack",
                   [](TMainF& m) {
                       // Two separate dialogs, the second undoing the first. Unlike the stock,
                       // settings brought back to their former values need no question.
                       InTheDialog(Toggle(&OptionsControls::OPokazStatB))(m);
                       InTheDialog(Toggle(&OptionsControls::OPokazStatB))(m);
                   },
                   false},
        ChangeCase{"SettingsThenSave",
                   [](TMainF& m) {
                       InTheDialog(Toggle(&OptionsControls::OPodpowiedziB))(m);
                       // The save button writes the settings along with the stock, so nothing is
                       // left to ask about.
                       Ui(m).ZapiszSB->click();
                   },
                   false},
        ChangeCase{"SettingsThenReload",
                   [](TMainF& m) {
                       // The changed setting is given up by the reload below, which must leave the
                       // window with nothing unsaved.
                       InTheDialog(Toggle(&OptionsControls::OPodpowiedziB))(m);
                       Ui(m).PrzeladujListeSB->click();
                   },
                   false},
        // The size is saved with the settings, but no resize is worth a question.
        ChangeCase{"WindowResized", [](TMainF& m) { m.resize(760, 520); }, false}),
    ByWhat);

TEST_F(ClosingTest, ReloadThatFailsKeepsTheChangesMarked) {
    Open();
    AddKind();
    // With no permissions at all the file stays in place but cannot be opened, so the reload fails
    // on reading and not on a missing file.
    ASSERT_TRUE(QFile::setPermissions(Path(), QFileDevice::Permissions()));
    // Set straight in the options so that the reload asks nothing first; the one box expected
    // below is then the error.
    mainF->Document().Options().AskConfirm = false;
    {
        // A process with root's rights can read a file whatever its permissions, and the reload
        // would then succeed. The guard lasts only for this block, and the test stops if it could
        // not be set up.
        test::WithoutOverrides noOverrides;
        ASSERT_FALSE(noOverrides.Failed());
        Ui(*mainF).PrzeladujListeSB->click();
    }
    ASSERT_EQ(platform->boxes.size(), 1u);
    EXPECT_EQ(platform->boxes[0].kind, Kind::StandardError) << "the file does not read";
    // Cleared so that ExpectAsked() finds the closing question alone.
    platform->boxes.clear();
    platform->AnswerNextOfThree(Answer::Cancel);
    Ui(*mainF).ZamknijSB->click();
    ExpectAsked();
    EXPECT_FALSE(Closed());
}

// ---- a save under Yes that does not happen ----------------------------------------

TEST_F(ClosingTest, FailedSaveUnderYesShowsItsErrorAndKeepsTheWindow) {
    Open();
    AddKind();
    // Holds the added kind; the failed save must leave it in the window.
    const PackedLines memory = lines.packed();
    // The previous file's copy cannot be made: a folder holds its name.
    ASSERT_TRUE(QDir().mkpath(Path() + ".bak/inside"));
    platform->AnswerNextOfThree(Answer::Yes);
    Ui(*mainF).ZamknijSB->click();
    // First the question, answered Yes, then the error of the save it started. The order matters
    // below, where the last box is checked and removed.
    ASSERT_EQ(platform->boxes.size(), 2u);
    EXPECT_EQ(platform->boxes[1].kind, Kind::StandardError);
    EXPECT_TRUE(platform->boxes[1].text.contains("Warmelio.wlx.bak"))
        << platform->boxes[1].text.toStdString();
    // Takes the error away so that the question remains as the single box ExpectAsked() demands.
    platform->boxes.pop_back();
    ExpectAsked();
    EXPECT_FALSE(Closed());
    EXPECT_EQ(lines.packed(), memory);
    EXPECT_EQ(test::ReadBytes(Path()), original);
    // Still unsaved: asked again, and No closes.
    platform->AnswerNextOfThree(Answer::No);
    // The way of closing differs from the first attempt, which shows that the unsaved mark does
    // not belong to one button.
    CloseFromTheSystem();
    ExpectAsked();
    EXPECT_TRUE(Closed());
    EXPECT_EQ(test::ReadBytes(Path()), original);
}

// The other program added the same kind differently: the save's question
// about it is called off.
TEST_F(ClosingTest, YesThenCallingOffTheMergeWithAnotherProgramsFileKeepsTheWindow) {
    Open();
    AddKind("Dioda 1N4148");
    const std::string theirs =
        original + KindLine("Dioda 1N4148", "3", "0", "", "", "0,2") + "\r\n";
    // Written after the window has read its stock, so the save finds a file that differs from the
    // one it opened. Both sides now hold Dioda 1N4148 with different contents, which forces the
    // question.
    test::WriteBytes(Path(), theirs);
    // Two answers are queued in the order of the boxes: Yes to the closing question, then Cancel
    // to the one the save asks.
    platform->AnswerNextOfThree(Answer::Yes);
    platform->AnswerNextOfThree(Answer::Cancel);
    Ui(*mainF).ZamknijSB->click();
    ASSERT_EQ(platform->boxes.size(), 2u);
    EXPECT_EQ(platform->boxes[1].title, "Zapisywanie");
    EXPECT_FALSE(Closed());
    // The other program's file must survive byte for byte, its added kind included.
    EXPECT_EQ(test::ReadBytes(Path()), theirs);
}

// ---- the real box -------------------------------------------------------------------

// The Qt platform's own box, found as the modal widget while it is up.
class RealCloseBoxTest : public ClosingTest {
protected:
    // The scripted platform is dropped last, so that opening and adding the kind still run under
    // it and only the closing shows real boxes.
    void SetUp() override {
        Open();
        AddKind();
        platform.reset();
    }
    void ExpectTheQuestion(const test::ShownBox& box) {
        EXPECT_EQ(box.title, "Zamykanie");
        EXPECT_EQ(box.text, CloseQuestion);
        EXPECT_EQ(box.icon, QMessageBox::Question);
        // The list is compared in order, so the places of the buttons are checked along with their
        // words.
        EXPECT_EQ(box.buttons, (QStringList{"Tak", "Nie", "Anuluj"}));
        EXPECT_TRUE(box.modal);
    }
};

TEST_F(RealCloseBoxTest, EscapeKeepsTheWindowWithItsChanges) {
    const PackedLines memory = lines.packed();
    // Must exist before the click, which does not return until the box is gone. Escape has to act
    // as Anuluj.
    RealBoxes boxes({RealBoxes::Key(Qt::Key_Escape)});
    Ui(*mainF).ZamknijSB->click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    ExpectTheQuestion(boxes.shown[0]);
    EXPECT_FALSE(Closed());
    EXPECT_EQ(lines.packed(), memory);
    EXPECT_EQ(test::ReadBytes(Path()), original);
}

TEST_F(RealCloseBoxTest, NieClosesWithoutSaving) {
    RealBoxes boxes({RealBoxes::Click("Nie")});
    CloseFromTheSystem();
    ASSERT_EQ(boxes.shown.size(), 1u);
    ExpectTheQuestion(boxes.shown[0]);
    EXPECT_TRUE(Closed());
    EXPECT_EQ(test::ReadBytes(Path()), original);
}

TEST_F(RealCloseBoxTest, TakWithAFailedSaveShowsTheErrorAndStays) {
    ASSERT_TRUE(QDir().mkpath(Path() + ".bak/inside"));
    // One step for each box in turn: Tak on the question, then Return to dismiss the error that
    // follows.
    RealBoxes boxes({RealBoxes::Click("Tak"), RealBoxes::Key(Qt::Key_Return)});
    Ui(*mainF).ZamknijSB->click();
    ASSERT_EQ(boxes.shown.size(), 2u);
    ExpectTheQuestion(boxes.shown[0]);
    EXPECT_EQ(boxes.shown[1].icon, QMessageBox::Critical);
    EXPECT_TRUE(boxes.shown[1].text.contains("Warmelio.wlx.bak"))
        << boxes.shown[1].text.toStdString();
    // Two steps were given for two boxes; a third would have had no step to answer it.
    EXPECT_EQ(boxes.unexpected, 0);
    EXPECT_FALSE(Closed());
    EXPECT_EQ(test::ReadBytes(Path()), original);
}

// Settings changed alone are asked about in words of their own; Tak saves
// them with the stock as it was.
TEST_F(ClosingTest, ChangedSettingsAloneAreAskedAboutInTheRealBox) {
    Open();
    InTheDialog(Toggle(&OptionsControls::OPokazStatB))(*mainF);
    // The switch starts off, so one toggle turns it on. This makes the "1" looked for in the saved
    // settings line a real change.
    ASSERT_TRUE(mainF->Document().Options().ShowStats);
    platform.reset();
    RealBoxes boxes({RealBoxes::Click("Tak")});
    Ui(*mainF).ZamknijSB->click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "Zamykanie");
    EXPECT_EQ(boxes.shown[0].text, SettingsQuestion);
    EXPECT_EQ(boxes.shown[0].icon, QMessageBox::Question);
    EXPECT_EQ(boxes.shown[0].buttons, (QStringList{"Tak", "Nie", "Anuluj"}));
    EXPECT_TRUE(Closed());
    // The settings line comes first and the two kinds follow in their old order, unchanged, so the
    // file still has three lines.
    const PackedLines saved = ReadStockFile(Path());
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(TagValue(saved[0], 't'), "1");
    EXPECT_EQ(saved[1], Resistor);
    EXPECT_EQ(saved[2], Capacitor);
}

// ---- the end of the session -----------------------------------------------------------

TEST_F(ClosingTest, SessionEndWithoutChangesAsksForNothing) {
    Open();
    bool leaveAsked = false;
    // The assignment both records the call and returns true, so leave would be given if it were
    // asked for.
    EXPECT_TRUE(mainF->SessionEnding([&] { return leaveAsked = true; }));
    EXPECT_FALSE(leaveAsked) << "no leave to ask is needed";
    EXPECT_TRUE(platform->boxes.empty());
}

TEST_F(ClosingTest, SessionEndThatMayNotAskWritesNothing) {
    Open();
    AddKind();
    const PackedLines memory = lines.packed();
    // Leave to ask is refused, so the session may go on ending with the change unsaved. The window
    // neither writes the file by itself nor drops the change from memory.
    EXPECT_TRUE(mainF->SessionEnding([] { return false; }));
    EXPECT_TRUE(platform->boxes.empty());
    EXPECT_EQ(test::ReadBytes(Path()), original);
    EXPECT_EQ(lines.packed(), memory);
}

struct SessionCase {
    const char* what;
    Answer answer;
    // What SessionEnding() must return: true lets the session end, false holds it back.
    bool goesOn;
    bool saved;
};

class SessionEndTest : public ClosingTest, public ::testing::WithParamInterface<SessionCase> {};

TEST_P(SessionEndTest, AsksAsClosingDoesAndTheClosingAfterAsksNoMore) {
    Open();
    AddKind();
    platform->AnswerNextOfThree(GetParam().answer);
    // Leave is given here, so the answer queued above decides the result.
    EXPECT_EQ(mainF->SessionEnding([] { return true; }), GetParam().goesOn);
    ExpectAsked();
    EXPECT_EQ(ReadStockFile(Path()).size(), GetParam().saved ? 4u : 3u);
    // After Cancel the window stays open with its changes, and there is no closing to follow.
    if (!GetParam().goesOn) return;
    // The windows close as the session ends: the answer given holds.
    CloseFromTheSystem();
    EXPECT_TRUE(platform->boxes.empty());
    EXPECT_TRUE(Closed());
    // The count is the same as before the closing: after No the close must not save late, and
    // after Yes the file still holds four lines.
    EXPECT_EQ(ReadStockFile(Path()).size(), GetParam().saved ? 4u : 3u);
}

INSTANTIATE_TEST_SUITE_P(Session, SessionEndTest,
                         ::testing::Values(SessionCase{"YesSaves", Answer::Yes, true, true},
                                           SessionCase{"NoLetsItEnd", Answer::No, true, false},
                                           SessionCase{"CancelKeepsIt", Answer::Cancel, false,
                                                       false}),
                         ByWhat);

TEST_F(ClosingTest, NoAtTheSessionEndCoversOnlyTheChangesItWasAsked) {
    Open();
    AddKind();
    platform->AnswerNextOfThree(Answer::No);
    EXPECT_TRUE(mainF->SessionEnding([] { return true; }));
    ExpectAsked();
    // The session went on after all, and the user changed more.
    AddKind("Jeszcze jeden");
    // If the earlier No covered later changes too, the window would close without a box and the
    // checks below would fail.
    platform->AnswerNextOfThree(Answer::Cancel);
    Ui(*mainF).ZamknijSB->click();
    ExpectAsked();
    EXPECT_FALSE(Closed());
}

TEST_F(ClosingTest, NoAtTheSessionEndCoversOnlyTheSettingsItWasAsked) {
    Open();
    InTheDialog(Toggle(&OptionsControls::OPokazStatB))(*mainF);
    platform->AnswerNextOfThree(Answer::No);
    EXPECT_TRUE(mainF->SessionEnding([] { return true; }));
    ExpectAsked(SettingsQuestion);
    // The session went on after all, and the user changed another setting.
    InTheDialog(Toggle(&OptionsControls::OKomIB))(*mainF);
    // The first switch is still unsaved when the second is toggled. The earlier No must not
    // silence the question once the settings differ from those it was given for.
    platform->AnswerNextOfThree(Answer::Cancel);
    Ui(*mainF).ZamknijSB->click();
    ExpectAsked(SettingsQuestion);
    EXPECT_FALSE(Closed());
    EXPECT_EQ(test::ReadBytes(Path()), original);
}

} // namespace
