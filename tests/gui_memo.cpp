// Long lines in the memos: kept in pieces the memo lays out on demand, while
// the text the program reads back is exactly the text it put in and what the
// user typed, real keys included.
#include "app/ui/MainForm.h"
#include "store/settings.h"
#include "store/stockfile.h"
#include "store/tagged.h"
#include "support/MainWindow.h"
#include "support/ScriptedPlatform.h"
#include "support/TableRows.h"
#include "support/TestFiles.h"
#include "support/WindowControls.h"
#include "widgets/KindListBox.h"
#include "widgets/Memo.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

using namespace wm;
using wm::test::Ui;

namespace {

using test::ByWhat;
using test::operator<<;

QString Unbroken(qsizetype n, QChar c = 'x') {
    return QString(n, c);
}

QString Words(qsizetype n) {
    QString text;
    while (text.size() < n)
        text += QString::fromUtf8("słowo ");
    return text.left(n);
}

struct MemoRow {
    const char* what;
    QString text;
};

const MemoRow MemoRows[] = {
    {"ShortLines", "a\nb\n"},
    {"UnbrokenRun", Unbroken(20000) + "\n"},
    {"WordsOverManyPieces", Words(30000)},
    {"SurrogatePairAtAPieceEnd",
     Unbroken(MemoPieceLength - 1) + QString::fromUtf8("😀") + Unbroken(5000, 'y')},
    {"LongLineBetweenShortOnes", "a\n" + Unbroken(10000, 'z') + "\n\nb"},
    {"NoBreakSpacesAndTabs", QString(QChar(0xA0)) + Unbroken(9000) + "\t" + QChar(0xA0)},
    {"Empty", ""},
};

class MemoTextTest : public ::testing::TestWithParam<MemoRow> {};

TEST_P(MemoTextTest, ReadsBackWhatWasPutInAndLaysOutNoLongParagraph) {
    QPlainTextEdit memo;
    memo.resize(300, 200);
    memo.show();
    SetMemoText(&memo, GetParam().text);
    EXPECT_TRUE(MemoText(&memo) == GetParam().text);
    for (QTextBlock b = memo.document()->begin(); b.isValid(); b = b.next())
        EXPECT_LE(b.length() - 1, MemoPieceLength) << "paragraph " << b.blockNumber();
    // Given as lines, the text shows and reads back the same, in the same pieces.
    const QString shown = memo.document()->toRawText();
    SetMemoLines(&memo, GetParam().text.split('\n'));
    EXPECT_TRUE(memo.document()->toRawText() == shown);
    EXPECT_TRUE(MemoText(&memo) == GetParam().text);
    EXPECT_EQ(memo.textCursor().position(), 0);
    EXPECT_FALSE(memo.document()->isUndoAvailable());
}

INSTANTIATE_TEST_SUITE_P(Memo, MemoTextTest, ::testing::ValuesIn(MemoRows), ByWhat);

// One line of three pieces, with the cursor put at the start of the second.
class MemoEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        memo.resize(300, 200);
        memo.show();
        SetMemoText(&memo, line);
        ASSERT_EQ(memo.document()->blockCount(), 3);
        cut = memo.document()->findBlockByNumber(1).position();
        ASSERT_EQ(cut, MemoPieceLength + 1) << "one break between the pieces";
        memo.setFocus();
        AtSecondPiece();
    }
    void AtSecondPiece() {
        QTextCursor cursor(memo.document()->findBlockByNumber(1));
        memo.setTextCursor(cursor);
    }
    // The line with text put in at the place of the first break.
    QString With(const QString& typed) const {
        return line.left(MemoPieceLength) + typed + line.mid(MemoPieceLength);
    }

    const QString line =
        Unbroken(MemoPieceLength, 'a') + Unbroken(MemoPieceLength, 'b') + Unbroken(100, 'c');
    QPlainTextEdit memo;
    int cut = 0;
};

TEST_F(MemoEditTest, TypingAtABreakPutsTheTextInItsPlace) {
    QTest::keyClicks(&memo, "12");
    EXPECT_TRUE(MemoText(&memo) == With("12"));
    // At the end of the first piece, before the break.
    memo.moveCursor(QTextCursor::StartOfBlock);
    memo.moveCursor(QTextCursor::PreviousCharacter);
    QTest::keyClicks(&memo, "0");
    EXPECT_TRUE(MemoText(&memo) == With("012"));
}

TEST_F(MemoEditTest, EnterAtABreakIsTheUsersLineBreak) {
    QTest::keyClick(&memo, Qt::Key_Return);
    EXPECT_TRUE(MemoText(&memo) == With("\n"));
    memo.moveCursor(QTextCursor::PreviousBlock);
    memo.moveCursor(QTextCursor::PreviousCharacter);
    memo.moveCursor(QTextCursor::EndOfBlock);
    QTest::keyClick(&memo, Qt::Key_Return);
    EXPECT_TRUE(MemoText(&memo) == With("\n\n"));
}

TEST_F(MemoEditTest, DeletingTheMemosBreakLeavesTheTextAsItWas) {
    QTest::keyClick(&memo, Qt::Key_Backspace);
    EXPECT_TRUE(MemoText(&memo) == line);
    QTest::keyClick(&memo, Qt::Key_Backspace);
    EXPECT_TRUE(MemoText(&memo) == line.left(MemoPieceLength - 1) + line.mid(MemoPieceLength));
    // A selection across the second break, deleted, joins what is left.
    const int second = memo.document()->findBlockByNumber(1).position();
    QTextCursor across(memo.document());
    across.setPosition(second - 3);
    across.setPosition(second + 2, QTextCursor::KeepAnchor);
    memo.setTextCursor(across);
    QTest::keyClick(&memo, Qt::Key_Delete);
    EXPECT_EQ(MemoText(&memo).size(), line.size() - 1 - 4);
    EXPECT_FALSE(MemoText(&memo).contains('\n'));
}

// A hidden memo given a long text: what reads it, shows it or changes it
// first decides what it holds.
struct DeferredRow {
    const char* what;
    void (*change)(QPlainTextEdit&);
    QString expected;
};

const DeferredRow DeferredRows[] = {
    {"NothingElseKeepsTheText", [](QPlainTextEdit&) {}, Unbroken(10000) + "\n"},
    {"ClearEmptiesIt", [](QPlainTextEdit& m) { m.clear(); }, ""},
    {"SetPlainTextReplacesIt", [](QPlainTextEdit& m) { m.setPlainText("abc"); }, "abc"},
    {"ShortTextReplacesIt", [](QPlainTextEdit& m) { SetMemoText(&m, "k\n"); }, "k\n"},
    {"LongTextReplacesIt", [](QPlainTextEdit& m) { SetMemoText(&m, Words(9000)); }, Words(9000)},
};

class MemoDeferredTest : public ::testing::TestWithParam<DeferredRow> {};

TEST_P(MemoDeferredTest, ReadOrShownTheMemoHoldsTheLastText) {
    for (const bool showFirst : {false, true}) {
        SCOPED_TRACE(showFirst ? "shown, then read" : "read, then shown");
        QWidget panel;
        panel.resize(300, 200);
        QPlainTextEdit memo(&panel);
        memo.resize(300, 200);
        SetMemoText(&memo, Unbroken(9000, 'o'));
        SetMemoTextWhenShown(&memo, Unbroken(10000) + "\n");
        GetParam().change(memo);
        if (showFirst) panel.show();
        EXPECT_TRUE(MemoText(&memo) == GetParam().expected);
        panel.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(MemoText(&memo) == GetParam().expected);
        // What the memo shows is the text, in pieces.
        QString shown = memo.document()->toPlainText();
        shown.remove('\n');
        EXPECT_TRUE(shown == QString(GetParam().expected).remove('\n'));
    }
}

INSTANTIATE_TEST_SUITE_P(Memo, MemoDeferredTest, ::testing::ValuesIn(DeferredRows), ByWhat);

// ---- through the window --------------------------------------------------------

// The main window on a stock file whose settings line has every switch off
// and no size, as a default Settings builds it.
class MemoWindowTest : public test::MainWindowTest<> {
protected:
    void OpenOn(std::vector<std::string> kinds) {
        Open(test::TestStock(std::move(kinds)).Size(0, 0));
    }
};

TEST_F(MemoWindowTest, LongDescriptionSurvivesAChangeOfPrice) {
    std::string description;
    while (description.size() < 20000)
        description += std::string(5000, 'd') + " zwyk\xB3y opis ";
    OpenOn({KindLine("Opornik", "5", "1", "", description, "0,5")});
    mainF->ShowCentred();
    Ui(*mainF).PokazRodzajeSB->click();
    QCoreApplication::processEvents();
    EXPECT_GT(Ui(*mainF).OpisRodzajM->document()->blockCount(), 2) << "shown in pieces";
    EXPECT_GT(Ui(*mainF).InfoM->document()->blockCount(), 8);
    Ui(*mainF).CenaJE->setText("2");
    Ui(*mainF).EdytujRodzajSB->click();
    ASSERT_EQ(lines.size(), 1u);
    // The memo holds the description as its one line, which the editor stores
    // with a blank after it.
    EXPECT_TRUE(TagValue(lines[0], 'o') == description + " ");
    EXPECT_EQ(TagValue(lines[0], 'c'), "2");
}

// The editor's memo of a kind just selected is read, saved and cleared right
// as if it had been shown, and shows the text when opened.
TEST_F(MemoWindowTest, EditorNeverOpenedHoldsTheSelectedDescription) {
    const std::string description(20000, 'u');
    OpenOn({KindLine("A opis", "5", "1", "", description, "0,5"),
            KindLine("B krotki", "1", "0", "", "b", "1")});
    mainF->ShowCentred();
    Ui(*mainF).CzesciLB->SetItemIndex(1);
    test::ClickSelected(*mainF);
    Ui(*mainF).CzesciLB->SetItemIndex(0);
    test::ClickSelected(*mainF);
    ASSERT_FALSE(Ui(*mainF).OpisRodzajM->isVisible());
    EXPECT_TRUE(MemoText(Ui(*mainF).OpisRodzajM) == QString::fromStdString(description) + "\n");
    Ui(*mainF).CenaJE->setText("2");
    Ui(*mainF).EdytujRodzajSB->click();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(TagValue(lines[0], 'o') == description + " ");
    EXPECT_EQ(TagValue(lines[0], 'c'), "2");
    // Selected again, cleared unseen, then opened: nothing comes back.
    Ui(*mainF).WyczyscPolaRadzajeSB->click();
    Ui(*mainF).PokazRodzajeSB->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Ui(*mainF).OpisRodzajM->toPlainText().isEmpty());
    Ui(*mainF).CzesciLB->SetItemIndex(0);
    test::ClickSelected(*mainF);
    EXPECT_GT(Ui(*mainF).OpisRodzajM->document()->blockCount(), 2) << "shown in pieces at once";
}

} // namespace
