#include "catalogue/catalogue.h"
#include "catalogue/collation.h"
#include "catalogue/kindlist.h"
#include "catalogue/kindorder.h"
#include "store/codepage.h"
#include "store/errors.h"
#include "store/stockfile.h"
#include "store/tagged.h"
#include "support/LargeStock.h"
#include "support/TestFiles.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <cstdlib>
#include <gtest/gtest.h>
#include <numeric>
#include <random>

using namespace wm;
using wm::test::Cp;

namespace {

// The process names no language, as on a machine with LANG unset, so the
// list's collation is the program's own: Polish. Set before anything reads
// the system locale.
const bool NoSystemLanguage = (setenv("LC_ALL", "C", 1), true);

std::string Kind(const char* utf8Name, const char* onHand = "0", const char* used = "0",
                 const char* price = "0") {
    return KindLine(Cp(utf8Name), onHand, used, "", "", price);
}

Catalogue Lines(std::vector<std::string> lines) {
    Catalogue list;
    list.assign(std::move(lines));
    return list;
}

// The names in the order the list shows them.
std::vector<std::string> Ordered(Catalogue& lines) {
    std::vector<std::string> names;
    for (const uint32_t index : lines.Order())
        names.push_back(ToUnicode(TagValue(lines[index], 'n')).toStdString());
    return names;
}

std::vector<std::string> Ordered(Catalogue&& lines) {
    return Ordered(lines);
}

// ---- Collation -------------------------------------------------------------

TEST(KindCollation, PolishWhenTheSystemNamesNoLanguage) {
    ASSERT_TRUE(NoSystemLanguage);
    EXPECT_EQ(KindCollation::ChooseLocale(QLocale::c()).language(), QLocale::Polish);
    EXPECT_EQ(KindCollation::ChooseLocale(QLocale(QLocale::German, QLocale::Germany)).language(),
              QLocale::German);
    EXPECT_EQ(KindCollation::Instance().Locale().language(), QLocale::Polish);
}

TEST(KindCollation, UsersLanguageDecides) {
    // Ż is a letter of its own after z in Polish, a z with an accent in German.
    const KindCollation polish(QLocale(QLocale::Polish, QLocale::Poland));
    const KindCollation german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_LT(polish.Compare(Cp("zasilacz"), Cp("Żarówka")), 0);
    EXPECT_GT(german.Compare(Cp("zasilacz"), Cp("Żarówka")), 0);
    EXPECT_EQ(polish.Compare("Dioda", "dIODA"), 0) << "letter case does not count";
}

struct OrderCase {
    const char* name;
    std::vector<const char*> fileOrder;
    std::vector<std::string> shown;
};

void PrintTo(const OrderCase& c, std::ostream* out) {
    *out << c.name;
}

class KindOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(KindOrderTest, ListShowsPolishAlphabeticalOrder) {
    const OrderCase& c = GetParam();
    std::vector<std::string> lines;
    std::vector<std::string> names;
    for (const char* name : c.fileOrder) {
        lines.push_back(Kind(name));
        names.push_back(Cp(name));
    }
    EXPECT_EQ(Ordered(Lines(lines)), c.shown);
    // Names sorted on their own, as the list holds them after a failed
    // refresh, come in the same order.
    SortKindNames(names);
    std::vector<std::string> shown;
    for (const std::string& name : names)
        shown.push_back(ToUnicode(name).toStdString());
    EXPECT_EQ(shown, c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    KindList, KindOrderTest,
    ::testing::Values(OrderCase{"AccentedLetterAfterItsBase",
                                {"Bezpiecznik", "dioda", "Ćwiczenie"},
                                {"Bezpiecznik", "Ćwiczenie", "dioda"}},
                      OrderCase{"ZWithDotAfterZ", {"Żarówka", "zasilacz"}, {"zasilacz", "Żarówka"}},
                      OrderCase{"LWithStrokeAfterL",
                                {"łącznik", "Lampa", "lutownica", "Mostek"},
                                {"Lampa", "lutownica", "łącznik", "Mostek"}},
                      OrderCase{"OgonekIsALetterNotAnAccent", {"ąb", "az"}, {"az", "ąb"}},
                      OrderCase{"CaseDoesNotCountEqualNamesKeepFileOrder",
                                {"dioda B", "Dioda a", "dioda A", "DIODA A"},
                                {"Dioda a", "dioda A", "DIODA A", "dioda B"}},
                      OrderCase{"EmptyNameFirst", {"Kondensator", ""}, {"", "Kondensator"}},
                      OrderCase{"NoKinds", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KindList, OrderFollowsEveryChangeOfTheLines) {
    Catalogue lines = Lines({Kind("b"), Kind("a"), Kind("c")});
    EXPECT_EQ(Ordered(lines), (std::vector<std::string>{"a", "b", "c"}));
    lines.replace(2, Kind("0"));
    EXPECT_EQ(Ordered(lines), (std::vector<std::string>{"0", "a", "b"}));
    lines.remove(1);
    EXPECT_EQ(Ordered(lines), (std::vector<std::string>{"0", "b"}));
    // Another list of the same size is not mistaken for the first.
    Catalogue other = Lines({Kind("z"), Kind("y")});
    EXPECT_EQ(Ordered(other), (std::vector<std::string>{"y", "z"}));
    EXPECT_EQ(Ordered(lines), (std::vector<std::string>{"0", "b"}));
}

// Whether the order is that of a stable sort by KindCollation::Compare: every
// index once, and each name before the next or equal to it and earlier in the
// file. Linear, so it can check a million names.
::testing::AssertionResult SortedByCompare(const std::vector<std::string_view>& names,
                                           const std::vector<uint32_t>& order) {
    if (order.size() != names.size()) return ::testing::AssertionFailure() << "size";
    std::vector<bool> seen(names.size());
    for (const uint32_t index : order) {
        if (index >= names.size() || seen[index])
            return ::testing::AssertionFailure() << "index " << index;
        seen[index] = true;
    }
    const KindCollation& collation = KindCollation::Instance();
    for (size_t i = 1; i < order.size(); ++i) {
        const uint32_t a = order[i - 1];
        const uint32_t b = order[i];
        const int c = collation.Compare(names[a], names[b]);
        if (c > 0 || (c == 0 && a > b))
            return ::testing::AssertionFailure()
                   << "at " << i << ": '" << ToUnicode(names[a]).toStdString() << "' (" << a
                   << ") before '" << ToUnicode(names[b]).toStdString() << "' (" << b << ")";
    }
    return ::testing::AssertionSuccess();
}

// Random names of any Windows-1250 bytes: Polish letters in both cases,
// digits, punctuation, control characters the collation ignores, empty names,
// and names alike in their first characters, which make keys that differ only
// far in.
std::vector<std::string> RandomNames(unsigned seed, size_t count) {
    std::mt19937 random(seed);
    const auto pick = [&](int upTo) { return std::uniform_int_distribution<int>(0, upTo)(random); };
    const std::string common = "aAbBzZ \xA5\xB9\xA3\xB3\xAF\xBF\x8C\x9C"
                               "019,.-";
    const char* beginnings[] = {"", "Kondensator ceramiczny ", "KONDENSATOR CERAMICZNY 1",
                                "Rezystor 0,25W ", "rezystor 0,25w 4,7 k"};
    std::vector<std::string> names;
    names.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        std::string name = beginnings[pick(4)];
        for (int k = pick(12); k > 0; --k)
            name += pick(4) == 0
                        ? static_cast<char>(1 + pick(254))
                        : common[static_cast<size_t>(pick(static_cast<int>(common.size()) - 1))];
        names.push_back(name);
    }
    return names;
}

// The order stays the one Qt's collator gave before the list had a collator
// of its own: Polish, letter case not counted, compared by sort keys.
TEST(KindList, OrderEqualsThatOfQtsSortKeys) {
    const std::vector<std::string> stored = RandomNames(11, 3000);
    const std::vector<std::string_view> names(stored.begin(), stored.end());
    QCollator collator(QLocale(QLocale::Polish, QLocale::Poland));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<QCollatorSortKey> keys;
    for (const std::string_view name : names)
        keys.push_back(collator.sortKey(ToUnicode(name)));
    std::vector<uint32_t> expected(names.size());
    std::iota(expected.begin(), expected.end(), 0u);
    std::stable_sort(expected.begin(), expected.end(),
                     [&](uint32_t a, uint32_t b) { return keys[a].compare(keys[b]) < 0; });
    const std::vector<uint32_t> order = CollationOrder(names);
    EXPECT_EQ(order, expected);
    EXPECT_TRUE(SortedByCompare(names, order));
}

// Every name of one or two bytes, and of three over letters that make
// contractions in some language ("l·", Czech "ch") mixed with others. In each
// language, sorted by Compare, no key is below the one before and names that
// Compare holds equal have equal keys; and the list's order, which settles
// equal keys by Compare, is a stable sort by Compare.
struct ShortNamesCase {
    const char* name;
    QLocale locale;
    bool table;
};

void PrintTo(const ShortNamesCase& c, std::ostream* out) {
    *out << c.name;
}

class ShortNamesTest : public ::testing::TestWithParam<ShortNamesCase> {};

TEST_P(ShortNamesTest, KeysAndOrderAgreeWithCompareOnEveryShortName) {
    const ShortNamesCase& c = GetParam();
    const KindCollation collation(c.locale);
    EXPECT_EQ(collation.KeysByTable(), c.table);
    std::vector<std::string> names;
    for (int a = 1; a < 256; ++a) {
        names.emplace_back(1, static_cast<char>(a));
        for (int b = 1; b < 256; ++b)
            names.push_back({static_cast<char>(a), static_cast<char>(b)});
    }
    const std::string letters = Cp("lL·cChHaąz -1…ß");
    for (const char a : letters)
        for (const char b : letters)
            for (const char d : letters)
                names.push_back({a, b, d});
    KindCollation::KeyMaker maker(collation, true);
    std::vector<std::string> keys(names.size());
    for (size_t k = 0; k < names.size(); ++k)
        maker.Append(names[k], keys[k]);
    std::vector<size_t> sorted(names.size());
    std::iota(sorted.begin(), sorted.end(), size_t{0});
    std::sort(sorted.begin(), sorted.end(),
              [&](size_t a, size_t b) { return collation.Compare(names[a], names[b]) < 0; });
    for (size_t k = 1; k < sorted.size(); ++k) {
        const std::string& a = names[sorted[k - 1]];
        const std::string& b = names[sorted[k]];
        const int byCompare = collation.Compare(a, b);
        const int byKey = keys[sorted[k - 1]].compare(keys[sorted[k]]);
        ASSERT_TRUE(byKey < 0 || (byKey == 0 && (c.table || byCompare == 0)))
            << "'" << ToUnicode(a).toStdString() << "' and '" << ToUnicode(b).toStdString()
            << "': Compare " << byCompare << ", keys " << byKey;
        if (byCompare == 0) {
            ASSERT_EQ(byKey, 0);
        }
    }
    const std::vector<std::string_view> views(names.begin(), names.end());
    std::vector<uint32_t> expected(names.size());
    std::iota(expected.begin(), expected.end(), 0u);
    std::stable_sort(expected.begin(), expected.end(), [&](uint32_t a, uint32_t b) {
        return collation.Compare(names[a], names[b]) < 0;
    });
    EXPECT_EQ(CollationOrder(views, collation), expected);
}

INSTANTIATE_TEST_SUITE_P(
    KindCollation, ShortNamesTest,
    ::testing::Values(
        ShortNamesCase{"Polish", QLocale(QLocale::Polish, QLocale::Poland), true},
        ShortNamesCase{"CzechWithCh", QLocale(QLocale::Czech, QLocale::CzechRepublic), true},
        ShortNamesCase{"German", QLocale(QLocale::German, QLocale::Germany), true},
        // Contractions of three letters ("ccs"): ICU makes each key.
        ShortNamesCase{"HungarianByIcu", QLocale(QLocale::Hungarian, QLocale::Hungary), false},
        // Accents compared from the end backwards: the table's keys hold no
        // accents, and names alike but for them are ordered by Compare.
        ShortNamesCase{"CanadianFrench", QLocale(QLocale::French, QLocale::Canada), true}),
    [](const auto& info) { return std::string(info.param.name); });

// A million names, as many as a large stock holds: the keys are made by
// several threads and sorted byte by byte. Under the sanitizers, which slow
// everything many times over, a fifth of them.
constexpr size_t ManyNames = wm::test::LargeStockKinds;

TEST(KindList, OrderOfAMillionNamesIsAStableSortByCompare) {
    const std::vector<std::string> stored = RandomNames(12, ManyNames);
    const std::vector<std::string_view> names(stored.begin(), stored.end());
    EXPECT_TRUE(SortedByCompare(names, CollationOrder(names)));
    // The kind list's order takes each name from its line as the keys are
    // made; it is the order of the names the lines give.
    LineList lines;
    for (const std::string& name : stored)
        lines.append(KindLine(name, "1", "0", "", "", "0"));
    std::vector<std::string_view> read;
    for (const std::string_view line : lines.packed())
        read.push_back(TagValue(line, 'n'));
    EXPECT_EQ(KindListOrder(lines), CollationOrder(read));
}

// The order kept across single changes (kinds added, renamed, removed, their
// quantities rewritten) against a sort of the names as they stand, on names
// that tie in letter case so that line order decides among them.
TEST(KindList, OrderFollowedThroughEditsEqualsAFreshSort) {
    const char* names[] = {"a", "A", "ą", "Ą", "b", "ł", "Ł", "z", "ż", "Ż", "ab", "AB"};
    std::mt19937 random(7);
    const auto pick = [&](size_t upTo) {
        return std::uniform_int_distribution<size_t>(0, upTo)(random);
    };
    Catalogue lines;
    for (int step = 0; step < 400; ++step) {
        const size_t at = lines.empty() ? 0 : pick(lines.size() - 1);
        switch (lines.empty() ? 0 : pick(3)) {
        case 0:
            lines.append(Kind(names[pick(std::size(names) - 1)]));
            break;
        case 1:
            lines.replace(at, Kind(names[pick(std::size(names) - 1)]));
            break;
        case 2:
            lines.replace(at, KindLine(TagValue(lines[at], 'n'), "7", "1", "", "", "0"));
            break;
        default:
            lines.remove(at);
        }
        const std::vector<uint32_t> followed = lines.Order();
        std::vector<std::string_view> current;
        for (const std::string_view line : lines.packed())
            current.push_back(TagValue(line, 'n'));
        ASSERT_EQ(followed, CollationOrder(current)) << "step " << step;
    }
}

// ---- Totals ----------------------------------------------------------------

struct TotalsCase {
    const char* name;
    std::vector<std::string> lines;
    int32_t available, used;
    double valueAvailable, valueUsed;
};

void PrintTo(const TotalsCase& c, std::ostream* out) {
    *out << c.name;
}

class TotalsTest : public ::testing::TestWithParam<TotalsCase> {};

TEST_P(TotalsTest, SumsEveryKind) {
    const TotalsCase& c = GetParam();
    KindTotals state;
    state.TotalAvailable = state.TotalUsed = 99; // stale values from an earlier refresh
    state.ValueAvailable = state.ValueUsed = 99;
    std::vector<std::string> names;
    CollectKindList(Lines(c.lines).lineList(), state, names);
    EXPECT_EQ(state.KindCount, static_cast<int32_t>(c.lines.size()));
    EXPECT_EQ(names.size(), c.lines.size());
    EXPECT_EQ(state.TotalAvailable, c.available);
    EXPECT_EQ(state.TotalUsed, c.used);
    EXPECT_DOUBLE_EQ(state.ValueAvailable, c.valueAvailable);
    EXPECT_DOUBLE_EQ(state.ValueUsed, c.valueUsed);
}

INSTANTIATE_TEST_SUITE_P(
    KindList, TotalsTest,
    ::testing::Values(TotalsCase{"EmptyStock", {}, 0, 0, 0, 0},
                      TotalsCase{
                          "ExampleKindOfANewFile", {std::string(DefaultKindLine)}, 0, 0, 0, 0},
                      TotalsCase{"PriceTimesPieces", {Kind("R", "10", "3", "0,5")}, 10, 3, 5, 1.5},
                      TotalsCase{"SeveralKinds",
                                 {Kind("R", "10", "3", "0,5"), Kind("C", "120", "30", "0,05"),
                                  Kind("D", "-2", "7", "2")},
                                 128,
                                 40,
                                 5 + 6 - 4,
                                 1.5 + 1.5 + 14}),
    [](const auto& info) { return std::string(info.param.name); });

struct FailureCase {
    const char* name;
    std::vector<std::string> lines;
    std::vector<std::string> names; // entries collected before the stop
    int32_t available, used;
    double valueAvailable;
    // The error's message: the value, then the kind and its line of the file.
    const char* message;
};

void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class TotalsFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(TotalsFailureTest, StopsAtTheFirstValueThatDoesNotRead) {
    const FailureCase& c = GetParam();
    KindTotals state;
    std::vector<std::string> names;
    try {
        CollectKindList(Lines(c.lines).lineList(), state, names);
        ADD_FAILURE() << "no conversion error";
    } catch (const ConversionError& e) {
        EXPECT_EQ(std::string(e.what()), c.message);
    }
    EXPECT_EQ(names, c.names) << "the faulty line's name is included";
    EXPECT_EQ(state.KindCount, static_cast<int32_t>(c.lines.size()));
    EXPECT_EQ(state.TotalAvailable, c.available);
    EXPECT_EQ(state.TotalUsed, c.used);
    EXPECT_DOUBLE_EQ(state.ValueAvailable, c.valueAvailable);
}

INSTANTIATE_TEST_SUITE_P(
    KindList, TotalsFailureTest,
    ::testing::Values(
        FailureCase{
            "OnHandNotWhole",
            {Kind("A", "5", "1", "1"), Kind("B", "1,5", "1", "1"), Kind("C", "7", "0", "1")},
            {"A", "B"},
            5,
            1,
            5,
            "'1,5' nie jest poprawną liczbą całkowitą (rodzaj „B”, wiersz 3 pliku)"},
        FailureCase{"UsedNotWhole",
                    {Kind("A", "5", "1", "1"), Kind("B", "2", "x", "1"), Kind("C", "7", "0", "1")},
                    {"A", "B"},
                    7,
                    1,
                    5,
                    "'x' nie jest poprawną liczbą całkowitą (rodzaj „B”, wiersz 3 pliku)"},
        // i and u of the faulty line are summed before its price is read.
        FailureCase{
            "PriceNotFractional",
            {Kind("A", "5", "1", "1"), Kind("Łącznik", "2", "3", "1.5"), Kind("C", "7", "0", "1")},
            {"A", Cp("Łącznik")},
            7,
            4,
            5,
            "'1.5' nie jest poprawną liczbą zmiennoprzecinkową (rodzaj „Łącznik”, wiersz 3 pliku)"},
        FailureCase{"EmptyLineOfAHandEditedFile",
                    {Kind("A", "5", "1", "1"), ""},
                    {"A", ""},
                    5,
                    1,
                    5,
                    "'' nie jest poprawną liczbą całkowitą (rodzaj „”, wiersz 3 pliku)"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
