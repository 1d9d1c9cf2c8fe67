/*
 * Pins down how edit-list text passes between the editor's Unicode and the Windows-1250 bytes that
 * the list check works on. Memo text is split into lines and joined back, lines are encoded,
 * checked against a stock and decoded for display, and edit-list files are read as UTF-8 or
 * Windows-1250. A character that the code page lacks travels as a zero byte, and decoding needs
 * the typed lines again to restore it.
 */
#include "catalogue/catalogue.h"
#include "stock/editlist.h"
#include "stock/editlist_text.h"
#include "store/tagged.h"
#include "support/TableRows.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <ostream>

using namespace wm;
using wm::test::Cp;

namespace {

using test::ByWhat;
using test::operator<<;

using Lines = std::vector<std::string>;

// ---- The memo's lines -------------------------------------------------------

struct MemoCase {
    const char* what;
    QString text;
    QStringList lines;
};

class MemoTextTest : public ::testing::TestWithParam<MemoCase> {};

TEST_P(MemoTextTest, SplitsAndJoinsBack) {
    const MemoCase& c = GetParam();
    EXPECT_EQ(SplitMemoText(c.text), c.lines);
    // The round trip must keep no lines apart from one empty line: {""} has to join to text with a
    // break in it, since "" splits to {}.
    EXPECT_EQ(SplitMemoText(JoinMemoText(c.lines)), c.lines);
}

INSTANTIATE_TEST_SUITE_P(Memo, MemoTextTest,
                         ::testing::Values(MemoCase{"EmptyTextNoLine", "", {}},
                                           MemoCase{"OneLine", "a", {"a"}},
                                           MemoCase{"FinalBreakAddsNoLine", "a\nb\n", {"a", "b"}},
                                           MemoCase{"LoneBreakIsOneEmptyLine", "\n", {""}},
                                           MemoCase{"EmptyLastLineKept", "a\n\n", {"a", ""}},
                                           MemoCase{"EmptyLineInside", "a\n\nb", {"a", "", "b"}}),
                         ByWhat);

// ---- Characters the code page cannot hold -----------------------------------

TEST(EditLineText, LostCharacterBecomesZeroByteAndRealSubStays) {
    const QStringList memo = {QString::fromUtf8("<n|Łódź|n>"),
                              QString::fromUtf8("<n|a\xF0\x9F\x98\x80\xE2\x9C\x93|n>"),
                              QString::fromUtf8("<n|a\x1A|n>")};
    // The emoji is a surrogate pair in the QString yet gives one zero byte, as the check mark
    // does, so two in all. The explicit length 9 keeps them, where a plain literal would end at
    // the first.
    EXPECT_EQ(EncodeEditLines(memo),
              (Lines{Cp("<n|Łódź|n>"), std::string("<n|a\0\0|n>", 9), "<n|a\x1A|n>"}));
}

TEST(EditLineText, LostCharacterNeverMatchesAndIsShownAsTyped) {
    Catalogue stock;
    // A stock line holding 0x1A where the typed character was lost.
    stock.assign({KindLine("R\x1A", "5", "0", "", "", "0"), KindLine("R1", "5", "0", "", "", "0")});
    const QString typed = QString::fromUtf8("<i|1|i> <n|R\xE2\x9C\x93|n> <B>");
    const QStringList memo = {typed, "<i|1|i> <n|R1|n>"};
    EditList list(EncodeEditLines(memo));
    // Were the check mark encoded as 0x1A, the usual substitute, the first line would match the
    // first kind and pass.
    EXPECT_EQ(CheckEditList(list, stock), VerdictErrors);
    // The check put <L> in front and dropped the trailing <B>, so the typed character is restored
    // into a line that no longer equals the memo's.
    EXPECT_EQ(DecodeEditLines(list.Lines(), memo),
              (QStringList{"<L>" + QString::fromUtf8("<i|1|i> <n|R\xE2\x9C\x93|n> "),
                           "<i|1|i> <n|R1|n>"}));
}

TEST(EditLineText, ZeroByteOfUnknownOriginShownAsReplacement) {
    const Lines lines = {std::string("<L>x\0", 5)};
    EXPECT_EQ(DecodeEditLines(lines, {}), QStringList{QString("<L>x") + QChar(0xFFFD)});
}

// ---- Edit-list files ----------------------------------------------------------

struct Utf8Case {
    const char* what;
    std::string bytes;
    bool valid;
};

class Utf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Test, TellsValidUtf8) {
    EXPECT_EQ(IsValidUtf8(GetParam().bytes), GetParam().valid);
}

// The overlong rows spell "/" (0x2F) in two and three bytes. ED A0 80 would be U+D800, and F4 90
// 80 80 would be U+110000, one past the last code point.
INSTANTIATE_TEST_SUITE_P(
    Utf8, Utf8Test,
    ::testing::Values(Utf8Case{"Ascii", "<i|1|i> <n|R1|n>", true},
                      Utf8Case{"PolishLetters", "\xC5\x81\xC3\xB3\x64\xC5\xBA", true},
                      Utf8Case{"FourByteCharacter", "\xF0\x9F\x98\x80", true},
                      Utf8Case{"Windows1250Letters", "\xA3\xF3\x64\x9F", false},
                      Utf8Case{"Windows1250LetterAtEnd", "\xB3", false},
                      Utf8Case{"CutShort", "\xC5", false},
                      Utf8Case{"OverlongForm", "\xC0\xAF", false},
                      Utf8Case{"OverlongThreeBytes", "\xE0\x80\xAF", false},
                      Utf8Case{"Surrogate", "\xED\xA0\x80", false},
                      Utf8Case{"AboveUnicode", "\xF4\x90\x80\x80", false},
                      Utf8Case{"StrayContinuation", "a\x80", false}),
    ByWhat);

TEST(EditListFile, Utf8WithOrWithoutMarkAndWindows1250) {
    const QStringList polish = {QString::fromUtf8("<i|2|i> <n|Łącznik żółty|n>"), "<i|1|i>"};
    // The literal is broken before "cznik" because a hex escape takes every hex digit that
    // follows: "\x85c" would be one escape.
    EXPECT_EQ(DecodeEditListFile({"\xEF\xBB\xBF<i|2|i> <n|\xC5\x81\xC4\x85"
                                  "cznik "
                                  "\xC5\xBC\xC3\xB3\xC5\x82ty|n>",
                                  "<i|1|i>"}),
              polish);
    EXPECT_EQ(DecodeEditListFile({"<i|2|i> <n|\xC5\x81\xC4\x85"
                                  "cznik \xC5\xBC\xC3\xB3\xC5\x82ty|n>",
                                  "<i|1|i>"}),
              polish);
    // Here Ł is the byte A3, which cannot start a UTF-8 character, so the file is read as
    // Windows-1250.
    EXPECT_EQ(DecodeEditListFile({Cp("<i|2|i> <n|Łącznik żółty|n>"), "<i|1|i>"}), polish);
    // One line that is no UTF-8 makes the whole file Windows-1250, mark and all.
    EXPECT_EQ(DecodeEditListFile({"\xEF\xBB\xBFx", "\xB3"}),
              (QStringList{QString::fromUtf8("ď»żx"), QString::fromUtf8("ł")}));
}

} // namespace
