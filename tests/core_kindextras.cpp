// The optional fields of the kind line: where a kind lies, its minimum and
// its datasheet, through every writer of the line and the search.
#include "catalogue/kindlist.h"
#include "catalogue/stockchanges.h"
#include "kinds/kindeditor.h"
#include "search/filter.h"
#include "stock/singlechange.h"
#include "store/codepage.h"
#include "store/errors.h"
#include "store/stockfile.h"
#include "store/tagged.h"
#include "support/Oracles.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

using namespace wm;
using wm::test::Cp;
using wm::test::FilterKindNames;

namespace {

// A kind with none of the optional fields. The cases below append to it, so it must match KindLine
// byte for byte, including the blank that ends the description "zegar ", which has to survive
// every rebuild. Its counts, 4 on hand and 1 used, are the base of the sums in the test.
const std::string Plain = "<n|NE555|n> <i|4|i> <u|1|u> <s|timer|s> <o|zegar |o> <c|0,5|c>";

// The extras are filled by position: location, minimum, datasheet. An empty string means the field
// is not set, and the line then carries no tag for it.
struct LineCase {
    const char* name;
    KindExtras extras;
    std::string line;
};

// googletest finds this overload through the argument's type and prints the case's name in
// messages instead of the bytes of the struct.
void PrintTo(const LineCase& c, std::ostream* out) {
    *out << c.name;
}

class KindLineExtrasTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(KindLineExtrasTest, WritesTheFieldsSetInOrderAndReadsThemBack) {
    const LineCase& c = GetParam();
    const std::string line =
        KindLine("NE555", "4", "1", "timer", "zegar ", "0,5", GetParam().extras);
    EXPECT_EQ(line, c.line);
    // Read from the line just written rather than from c.line, so the writer and the reader are
    // checked against each other as well as against the expected text.
    const KindExtras read = KindExtrasOf(line);
    EXPECT_EQ(read.location, c.extras.location);
    EXPECT_EQ(read.minimum, c.extras.minimum);
    EXPECT_EQ(read.datasheet, c.extras.datasheet);
    // Every writer that rebuilds the line keeps them, and the counts change.
    EXPECT_EQ(RebuiltKindLine(line, "4", "1"), line);
    // Both counts differ from the stored ones here, so a rebuild that merely returned its input
    // would fail.
    EXPECT_EQ(RebuiltKindLine(line, "9", "0"),
              KindLine("NE555", "9", "0", "timer", "zegar ", "0,5", c.extras));
    // Adding leaves the used count alone: 4 + 5 gives 9 on hand, 1 still used.
    const SingleChange added = AddPieces(line, "5");
    ASSERT_EQ(added.result, ChangeResult::Done);
    EXPECT_EQ(added.line, KindLine("NE555", "9", "1", "timer", "zegar ", "0,5", c.extras));
    // Starts again from the first line, not from the one with pieces added. Taking moves pieces
    // from on hand to used: 4 - 4 leaves 0 and 1 + 4 makes 5, so emptying the stock completely is
    // allowed.
    const SingleChange taken = TakePieces(line, "4");
    ASSERT_EQ(taken.result, ChangeResult::Done);
    EXPECT_EQ(taken.line, KindLine("NE555", "0", "5", "timer", "zegar ", "0,5", c.extras));
}

// MinimumZero differs from Minimum in kind, not just in number: "0" is a minimum that was set and
// gets its tag, while an empty one gets none. The last argument turns the case names into test
// names, so they must be unique and free of blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(
    KindLine, KindLineExtrasTest,
    ::testing::Values(
        // Byte for byte the line of a program without the fields.
        LineCase{"NoneIsTheLineAsBefore", {}, Plain},
        LineCase{"Location", {"Szafa A/Szuflada 3", "", ""}, Plain + " <l|Szafa A/Szuflada 3|l>"},
        LineCase{"Minimum", {"", "10", ""}, Plain + " <m|10|m>"},
        LineCase{"MinimumZero", {"", "0", ""}, Plain + " <m|0|m>"},
        LineCase{"Datasheet", {"", "", "karty/ne555.pdf"}, Plain + " <k|karty/ne555.pdf|k>"},
        LineCase{"AllThreeInOrder",
                 {"A/1", "25", "https://example.com/ne555.pdf"},
                 Plain + " <l|A/1|l> <m|25|m> <k|https://example.com/ne555.pdf|k>"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KindLineExtras, AnOldFileSavedUnchangedIsByteIdentical) {
    EXPECT_EQ(RebuiltKindLine(DefaultKindLine, "0", "0"), DefaultKindLine);
    // Fields in another order, as a hand edit leaves them, are read wherever
    // they stand.
    const std::string moved = "<m|3|m> " + Plain + " <k|x.pdf|k> <l|B|l>";
    // The rebuilt line is not the moved one: the fields go back to the fixed order l, m, k after
    // the price, with their values unchanged.
    EXPECT_EQ(RebuiltKindLine(moved, "4", "1"), Plain + " <l|B|l> <m|3|m> <k|x.pdf|k>");
}

// An older copy kept a description holding "<l|...|l>": the marker is found
// as a plain substring, so it reads as the location, and a rebuilt line reads
// the same values back.
TEST(KindLineExtras, MarkerInsideAnotherFieldReadsAsTheField) {
    const std::string line = "<n|R1|n> <i|2|i> <u|0|u> <s||s> <o|zob. <l|Szuflada 9|l> |o> <c|0|c>";
    EXPECT_EQ(KindExtrasOf(line).location, "Szuflada 9");
    // The description stands before the place where the location is written, so the first "<l|"
    // met in the rebuilt line is still the one inside the description, and the value stays the
    // same.
    const std::string rebuilt = RebuiltKindLine(line, "3", "0");
    EXPECT_EQ(TagValue(rebuilt, 'o'), "zob. <l|Szuflada 9|l> ");
    EXPECT_EQ(KindExtrasOf(rebuilt).location, "Szuflada 9");
    // One that would read back otherwise is refused, naming the kind.
    const std::string broken = "<n|R2|n> <i|2|i> <u|0|u> <s||s> <o|zob. <l|A|o> <c|0|c> <l|B|l>";
    // The value runs from the first "<l|", inside the description, to the first "|l>" after it, so
    // it swallows the end of the description and the whole price field.
    EXPECT_EQ(KindExtrasOf(broken).location, "A|o> <c|0|c> <l|B");
    // Here the description itself reads as "zob. <l|A". Written out again with the long location
    // after the price, the first "<l|" would take in the price and the location's own tag too,
    // giving a longer value than the one read before. Refusing keeps the stored line from changing
    // its meaning with each rebuild.
    EXPECT_THROW(RebuiltKindLine(broken, "3", "0"), ConversionError);
}

TEST(KindLineExtras, TheEditorRefusesTheirMarkersInEveryField) {
    // Halves of a marker count as well, since a value sits directly between its own tags:
    // "k>start" after "<n|" makes "|k>", and "end<l" before "|n>" makes "<l|".
    for (const char* text : {"a<l|b", "a|l>b", "<m|", "x|m>", "a<k|", "|k>", "k>start", "end<l"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(FindMarker(text).empty());
        EXPECT_FALSE(EditorText("Lokalizacja", text).refusal.isEmpty());
        // A marker of one field is refused in another field too, because readers look for it
        // anywhere in the line.
        EXPECT_FALSE(EditorText("Nazwa", text).refusal.isEmpty());
        // The description's lines each end with a blank, which no marker ends in.
        EXPECT_EQ(EditorDescription(text).refusal.isEmpty(), text == std::string_view("end<l"));
    }
    // The message quotes the field's label and the marker that was found; blanks around the typed
    // text do not matter.
    EXPECT_EQ(EditorText("Karta katalogowa", " a<k|b ").refusal,
              QString::fromUtf8("Pole Karta katalogowa nie może zawierać znacznika „<k|”!"));
    // Levels of a location and an address keep their slashes and colons.
    const EditorValue location = EditorText("Lokalizacja", " Szafa A/Szuflada 3 ");
    EXPECT_TRUE(location.refusal.isEmpty());
    // Outer blanks are trimmed, while those inside the text stay.
    EXPECT_EQ(location.stored, "Szafa A/Szuflada 3");
    // A bar by itself is no marker; it takes an angle bracket and a field letter beside it to make
    // one.
    EXPECT_TRUE(EditorText("Karta katalogowa", "https://a.b/c?d=1|2").refusal.isEmpty());
}

TEST(KindLineExtras, MinimumTypedIsAWholeNumberOfZeroOrMore) {
    const struct {
        QString typed;
        // Two different outcomes: an empty string is accepted and means no minimum, whereas an
        // optional without a value means the typed text is refused. Accepted numbers are stored in
        // plain form, so "007" becomes "7", and 2147483647, the largest 32-bit signed integer,
        // still fits.
        std::optional<std::string> stored;
    } cases[] = {
        {"", ""},
        {"  ", ""},
        {"5", "5"},
        {" 12 ", "12"},
        {"007", "7"},
        {"0", "0"},
        {"-1", {}},
        {"1,5", {}},
        {"abc", {}},
        {"99999999999", {}},
        {QString::fromUtf8("5Ω"), {}},
        {"2147483647", "2147483647"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StoredMinimum(c.typed), c.stored) << c.typed.toStdString();
}

TEST(KindLineExtras, MinimumStateOfALine) {
    // Being below is strict: 4 of 5 is below, 5 of 5 is not, and -3 is below a minimum of 0. When
    // either number does not read, or the minimum is negative, the line counts as having no
    // minimum, so below is false as well.
    const struct {
        const char* onHand;
        const char* minimum;
        bool has;
        bool below;
    } cases[] = {
        {"4", "", false, false},  {"4", "5", true, true},    {"5", "5", true, false},
        {"0", "0", true, false},  {"-3", "0", true, true},   {"4", "x", false, false},
        {"x", "5", false, false}, {"4", "-1", false, false},
    };
    for (const auto& c : cases) {
        const std::string line = KindLine("K", c.onHand, "0", "", "", "0", {"", c.minimum, ""});
        const MinimumState state = MinimumOfLine(line);
        EXPECT_EQ(state.hasMinimum, c.has) << c.onHand << " " << c.minimum;
        EXPECT_EQ(state.below, c.below) << c.onHand << " " << c.minimum;
    }
}

TEST(KindLineExtras, DatasheetOpensAnAddressOrAFileFromTheStockFolder) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QDir(folder.path()).mkpath("karty"));
    QFile sheet(folder.filePath("karty/ne555.pdf"));
    // The file has to exist, though it may be empty, because a path that leads to no file is
    // reported through missingFile instead of url.
    ASSERT_TRUE(sheet.open(QIODevice::WriteOnly));
    sheet.close();
    const QString file = QDir::cleanPath(folder.filePath("karty/ne555.pdf"));

    EXPECT_EQ(DatasheetTargetOf("https://example.com/a.pdf", folder.path()).url,
              "https://example.com/a.pdf");
    // The scheme is recognised in any letter case and blanks around the address are dropped, but
    // the address keeps its capitals.
    EXPECT_EQ(DatasheetTargetOf(" HTTP://example.com/a ", folder.path()).url,
              "HTTP://example.com/a");
    const DatasheetTarget relative = DatasheetTargetOf("karty/ne555.pdf", folder.path());
    EXPECT_EQ(relative.url, QUrl::fromLocalFile(file).toString());
    EXPECT_TRUE(relative.missingFile.isEmpty());
    // An absolute path ignores the stock folder, so the folder given here need not exist.
    EXPECT_EQ(DatasheetTargetOf(file, "/gdzie/indziej").url, QUrl::fromLocalFile(file).toString());
    const DatasheetTarget missing = DatasheetTargetOf("karty/brak.pdf", folder.path());
    // With a missing file there is nothing to open: url stays empty, and missingFile holds the
    // full path with the platform's separators, ready to be shown.
    EXPECT_TRUE(missing.url.isEmpty());
    EXPECT_EQ(missing.missingFile,
              QDir::toNativeSeparators(QDir::cleanPath(folder.filePath("karty/brak.pdf"))));
    // A folder is no datasheet.
    EXPECT_FALSE(DatasheetTargetOf("karty", folder.path()).missingFile.isEmpty());
}

// ---- the search of locations ------------------------------------------------

Catalogue LocatedStock() {
    Catalogue lines;
    // Stored out of alphabetical order, while the expected results are sorted by name. Two kinds
    // are decoys for a search of places: "Szuflada 3" has the words in its name but no location,
    // and "Bez miejsca" has the other two extras without a location. The first kind also has
    // "szuflada" as a synonym, which a search by name can find.
    lines.assign({
        KindLine("Rezystor 1k", "1", "0", "szuflada", "", "0", {"Szafa A/Szuflada 3", "", ""}),
        KindLine("Kondensator", "1", "0", "", "", "0",
                 {Cp("Szafa A/SZUFLADA 3/Przegródka 2"), "", ""}),
        KindLine("Dioda", "1", "0", "", "", "0", {"Szafa B/Szuflada 1", "", ""}),
        KindLine("Szuflada 3", "1", "0", "", "", "0"),
        KindLine(Cp("Łącznik"), "1", "0", "", "", "0", {Cp("Półka ŻÓŁTA"), "", ""}),
        KindLine("Bez miejsca", "1", "0", "", "", "0", {"", "5", "x.pdf"}),
    });
    return lines;
}

// The typed text is what the user enters, with the leading "@" that asks for locations; the names
// are expected in the code page of the stock.
struct LocationCase {
    const char* name;
    QString typed;
    std::vector<std::string> names;
};

void PrintTo(const LocationCase& c, std::ostream* out) {
    *out << c.name;
}

class LocationSearchTest : public ::testing::TestWithParam<LocationCase> {};

TEST_P(LocationSearchTest, ListsTheKindsLyingThereInListOrder) {
    Catalogue stock = LocatedStock();
    EXPECT_EQ(FilterKindNames(stock, GetParam().typed), GetParam().names);
    // The memory of name searches is not asked: a name found before is not
    // taken for a place.
    SearchMemory memory;
    // Fills the memory with the result of a name search first. If the search for places narrowed
    // that result instead of walking the stock, "@szuflada 3" would lose "Kondensator", whose name
    // and synonyms do not hold the word.
    FilterKindRows(stock, "szuflada", &memory);
    std::vector<std::string> remembered;
    for (const uint32_t row : FilterKindRows(stock, GetParam().typed, &memory))
        remembered.emplace_back(TagValue(stock[row], 'n'));
    EXPECT_EQ(remembered, GetParam().names);
}

// The text may match across levels: "a/szuflada" is found in "Szafa A/Szuflada 3" but not in
// "Szafa B/Szuflada 1". Without the mark, "szuflada 3" misses the resistor, whose synonym lacks
// the 3.
INSTANTIATE_TEST_SUITE_P(
    Search, LocationSearchTest,
    ::testing::Values(
        LocationCase{"DrawerInAnyCase", "@szuflada 3", {"Kondensator", "Rezystor 1k"}},
        LocationCase{"Levels", "@a/szuflada", {"Kondensator", "Rezystor 1k"}},
        LocationCase{"PolishCapitalsLowered", QString::fromUtf8("@żółta"), {Cp("Łącznik")}},
        LocationCase{"RestTrimmed", "  @  szafa b ", {"Dioda"}},
        LocationCase{"MarkAloneListsEveryKindWithALocation",
                     "@",
                     {"Dioda", "Kondensator", Cp("Łącznik"), "Rezystor 1k"}},
        LocationCase{"NothingThere", "@szafa c", {}},
        // Without the mark the names and synonyms are searched as ever.
        LocationCase{"NamesWithoutTheMark", "szuflada 3", {"Szuflada 3"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- history and undo ---------------------------------------------------------

TEST(KindLineExtras, ChangesAreEntriesOfTheHistoryAndUndoRestoresTheLine) {
    Catalogue stock;
    stock.assign({Plain});
    // The clock is passed in as a function, so a fixed one keeps the entry independent of the time
    // of the run.
    StockChanges changes(stock, [] { return std::string("2027-01-02 10:00:00"); });
    const std::string located = KindLine("NE555", "4", "1", "timer", "zegar ", "0,5",
                                         {"A/1", "3", "https://example.com/ne555.pdf"});
    changes.Begin().Replace(0, located);
    ASSERT_EQ(changes.Unsaved().size(), 1u);
    const HistoryEntry& entry = changes.Unsaved()[0];
    EXPECT_EQ(entry.what, HistoryWhat::Modified);
    // The entry lists just the fields that differ, in the order l, m, k, each with its old and new
    // value. A field that was absent has an empty old value.
    EXPECT_EQ(entry.changes,
              (std::vector<FieldChange>{
                  {'l', "", "A/1"}, {'m', "", "3"}, {'k', "", "https://example.com/ne555.pdf"}}));
    changes.Undo();
    // Compared as a whole line: undoing must remove the tags themselves, not leave them behind
    // with empty values.
    EXPECT_EQ(stock[0], Plain);
    changes.Redo();
    EXPECT_EQ(stock[0], located);
}

} // namespace
