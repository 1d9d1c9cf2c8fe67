// The analysis and the list operations find kinds through an index; here they
// are compared with a literal implementation that tests every line against
// every kind, on random stocks and lists.
#include "catalogue/catalogue.h"
#include "stock/editlist.h"
#include "stock/editlist_match.h"
#include "store/codepage.h"
#include "store/errors.h"
#include "store/numbers.h"
#include "store/tagged.h"
#include "support/LargeStock.h"
#include "support/OneStep.h"
#include "support/Oracles.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <unordered_map>

using namespace wm;
using wm::test::Cp;

namespace {

using test::AddEditList;
using test::TakeEditList;

using Lines = std::vector<std::string>;

// ---- The literal definition -------------------------------------------------

bool RefMatches(const std::string& edit, std::string_view kind) {
    // Both lines are lowered whole, tags included, so <N|R1|n> and <n|r1|n> name the same thing.
    // The lowered copies are named locals because TagValue's results are held as views into them.
    const std::string e = Lower(edit);
    const std::string k = Lower(kind);
    const std::string_view name = TagValue(e, 'n');
    // EncodeEditLines writes a zero byte for a character the code page cannot hold. Such a name
    // must match nothing, not even a kind whose own line holds the same byte.
    if (name.find('\0') != std::string_view::npos) return false; // a lost character
    // A name matches as a whole or as any part of the synonyms: "r1" finds a kind with the
    // synonyms "opor r12". The test for an empty name is needed because find("") succeeds at
    // position 0, which would make an empty name match each kind. It can still equal an empty kind
    // name.
    return name == TagValue(k, 'n') ||
           (!name.empty() && TagValue(k, 's').find(name) != std::string_view::npos);
}

// The lowest index wins when several kinds match, and -1 means none. RefApply relies on that order
// to choose the kind it changes.
int RefFirst(const std::string& edit, const LineList& stock) {
    for (size_t k = 0; k < stock.size(); ++k)
        if (RefMatches(edit, stock[k])) return static_cast<int>(k);
    return -1;
}

// Takes 64 bits so that a sum is formed before it is judged: 2147483647 + 1 is still exact here
// and is refused.
bool InRange(int64_t value) {
    return value >= std::numeric_limits<int32_t>::min() &&
           value <= std::numeric_limits<int32_t>::max();
}

// Every kind tested against the line.
test::KindsNamed EveryKind(const LineList& stock) {
    // The returned function holds the stock by reference, so the stock must outlive it. RefAnalyse
    // uses it up within a single call.
    return [&stock](const std::string& edit) {
        KindMatches kinds;
        for (size_t k = 0; k < stock.size(); ++k)
            if (RefMatches(edit, stock[k])) test::CountMatch(kinds, k);
        return kinds;
    };
}

// The same answers for a stock too large to test every kind for every line:
// RefMatches taken apart, each kind lowered whole once and each name tested
// against every kind once.
class EveryKindOnce {
public:
    explicit EveryKindOnce(const LineList& stock) {
        keys_.reserve(stock.size());
        for (size_t k = 0; k < stock.size(); ++k) {
            // The values are copied into keys_ as strings, since this lowered line is gone at the
            // end of the step and views into it would dangle.
            const std::string kind = Lower(stock[k]);
            keys_.emplace_back(TagValue(kind, 'n'), TagValue(kind, 's'));
        }
    }

    KindMatches operator()(const std::string& edit) {
        const std::string e = Lower(edit);
        const std::string name(TagValue(e, 'n'));
        // A new name starts with an empty result, which the loop then fills. A name with a zero
        // byte skips the loop and keeps the empty result. Later lines of the same name, in
        // whatever case, get the stored answer without another pass over the kinds.
        const auto [it, added] = memo_.try_emplace(name);
        if (added && name.find('\0') == std::string::npos)
            for (size_t k = 0; k < keys_.size(); ++k)
                if (name == keys_[k].first ||
                    (!name.empty() && keys_[k].second.find(name) != std::string::npos))
                    test::CountMatch(it->second, k);
        return it->second;
    }

private:
    std::vector<std::pair<std::string, std::string>> keys_;
    // Keyed by the lowered name. Entries are not renewed, so they hold for the stock as it was
    // when the constructor copied its keys.
    std::unordered_map<std::string, KindMatches> memo_;
};

Verdict RefAnalyse(Lines& lines, const LineList& stock, EditListUse use) {
    return test::AnalyseEditListPlainly(lines, stock, use, EveryKind(stock));
}

// Carries the name, synonyms and the o and c values over from the old line, and takes the two
// counts from the caller. Only onHand is checked against the 32-bit range here; used comes as
// text, so RefApply checks it when it has computed a new one.
std::string RefRebuilt(const std::string& kind, int64_t onHand, const std::string& used) {
    if (!InRange(onHand)) throw ConversionError("out of range");
    // The order n, i, u, s, o, c is shared by this array, the arguments of KindLine and the string
    // "niusoc" below. Changing one means changing all three.
    const std::string values[] = {std::string(TagValue(kind, 'n')),
                                  std::to_string(onHand),
                                  used,
                                  std::string(TagValue(kind, 's')),
                                  std::string(TagValue(kind, 'o')),
                                  std::string(TagValue(kind, 'c'))};
    std::string line = KindLine(values[0], values[1], values[2], values[3], values[4], values[5]);
    // A hand-edited line whose values hold markers would read otherwise rebuilt.
    for (size_t k = 0; k < 6; ++k)
        if (TagValue(line, "niusoc"[k]) != values[k]) throw ConversionError("markers in values");
    return line;
}

// Works from the front and drops each line once applied, so p moves on only past lines that are
// kept. An exception leaves the earlier lines gone and their stock changes in place, and Run
// compares that half-done state too.
void RefApply(Lines& lines, LineList& stock, EditListUse use) {
    for (size_t p = 0; p < lines.size();) {
        // Only Take passes over lines with <B> and leaves them in the list. Add applies them like
        // the rest.
        if (use == EditListUse::Take && lines[p].find("<B>") != std::string::npos) {
            ++p;
            continue;
        }
        // Looked up in the stock as it stands now, since a rebuild for an earlier line may have
        // changed what a kind is called.
        const int k = RefFirst(lines[p], stock);
        if (k < 0) throw WarmelioError("no kind");
        const std::string kind(stock[static_cast<size_t>(k)]);
        const int64_t q = ReadWhole(TagValue(lines[p], 'i'));
        if (use == EditListUse::Add) {
            // Add raises the count on hand and hands the used count on as the text it was, without
            // reading it as a number.
            const int64_t onHand = q + ReadWhole(TagValue(kind, 'i'));
            stock.replace(static_cast<size_t>(k),
                          RefRebuilt(kind, onHand, std::string(TagValue(kind, 'u'))));
        } else {
            // Take moves the quantity from on hand to used: with 5 on hand, 1 used and a quantity
            // of 2, the kind ends at 3 and 3. A result below zero is not refused here, only one
            // outside 32 bits.
            const int64_t used = q + ReadWhole(TagValue(kind, 'u'));
            const int64_t onHand = ReadWhole(TagValue(kind, 'i')) - q;
            if (!InRange(used)) throw ConversionError("out of range");
            stock.replace(static_cast<size_t>(k), RefRebuilt(kind, onHand, std::to_string(used)));
        }
        // Erased after the replacement, so a line whose rebuild throws is still in the list.
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(p));
    }
}

// ---- Random stocks and lists ------------------------------------------------

class Random {
public:
    explicit Random(unsigned seed) : engine_(seed) {}
    // n must not be 0, as n - 1 would wrap round to the largest size_t. Callers check for an empty
    // container or pass size() + 1.
    size_t Below(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(engine_); }
    // Below(100) gives 0 to 99, so 0 percent never happens and 100 percent always does.
    bool Chance(int percent) { return Below(100) < static_cast<size_t>(percent); }
    template <class T> const T& Pick(const std::vector<T>& from) {
        return from[Below(from.size())];
    }

private:
    std::mt19937 engine_;
};

// Words in both cases test the lowering, Polish letters included, and single letters and blanks
// are easily found inside longer synonyms.
const std::vector<std::string>& Words() {
    static const std::vector<std::string> words = {
        "R1",    "r1",       "opor",     "OPOR",     "nik", "a",   "A",   " ",   ", ", Cp("ą"),
        Cp("Ą"), Cp("Łódź"), Cp("łÓDŹ"), Cp("żółw"), "x",   "<L>", "<B>", "555", "NE", "ne"};
    return words;
}

// The two ends of the 32-bit range are here so that a small quantity added or taken can push a
// count out of it.
const std::vector<std::string>& Counts() {
    static const std::vector<std::string> counts = {
        "0", "1", "2", "3", "5", "9", "-1", "2147483647", "-2147483648", " 4", "x", ""};
    return counts;
}

// A count that reads and stays far from the ends of the range.
bool Plain(const std::string& count) {
    const auto value = TryReadWhole(count);
    return value && *value > -1000 && *value < 1000;
}

std::string Phrase(Random& random, size_t most, int mess) {
    std::string text;
    for (size_t n = 1 + random.Below(most); n > 0;) {
        // A refused code does not count towards n, so another word is drawn in its place. With a
        // mess of 0 no phrase holds <L> or <B>.
        const std::string& word = random.Pick(Words());
        // A code in a name is removed by the check, which changes the name.
        if (word.starts_with('<') && !random.Chance(mess)) continue;
        text += word;
        --n;
    }
    return text;
}

std::string FlipCase(Random& random, const std::string& text) {
    // The case is changed in Unicode, where Ą and ą are single characters with a known
    // counterpart, then turned back into code page bytes.
    QString unicode = ToUnicode(text);
    for (QChar& c : unicode)
        if (random.Chance(50)) c = c.isUpper() ? c.toLower() : c.toUpper();
    return FromUnicode(unicode);
}

// Mess, in percent, scales the chance of everything that makes a line fail. A
// tidy stock and list (unique names, numbers that read) get past the analysis
// often enough to be applied; a messy one tries every code.
LineList RandomStock(Random& random, size_t kinds, int mess) {
    Lines lines;
    for (size_t k = 0; k < kinds; ++k) {
        std::string name = Phrase(random, 2, mess);
        // A name such as "R1#3" belongs to one kind. At a mess of 100 the number is left out, so
        // names may repeat.
        if (mess < 100) name += "#" + std::to_string(k);
        const std::string synonyms = random.Chance(25) ? "" : Phrase(random, 4, mess);
        std::string onHand = random.Pick(Counts());
        std::string used = random.Pick(Counts());
        // Faulty counts only now and then, so that most cases get past them.
        if (!Plain(onHand) && !random.Chance(mess * 15 / 100)) onHand = "3";
        // Whole-number division sets the chance of keeping a faulty count: 15 percent at a mess of
        // 100, 4 at 30 and none at 0.
        if (!Plain(used) && !random.Chance(mess * 15 / 100)) used = "0";
        std::string line = KindLine(name, onHand, used, synonyms, "", "0");
        if (random.Chance(mess / 30)) line.replace(0, 3, "<N|");
        if (random.Chance(mess / 20)) {
            // Stray markers, as only a hand-edited file holds them.
            static const std::vector<std::string> markers = {"|s>", "|S>", "<s|", "|n>", "<N|"};
            line.insert(random.Below(line.size() + 1), random.Pick(markers));
        }
        lines.push_back(line);
    }
    LineList stock;
    stock.assign(lines);
    return stock;
}

std::string RandomName(Random& random, const LineList& stock, int mess) {
    // The empty stock must be tested first, as drawing an index from it would call Below(0).
    if (stock.empty() || random.Chance(mess / 5)) return Phrase(random, 2, mess);
    const std::string_view kind = stock[random.Below(stock.size())];
    std::string name(TagValue(kind, random.Chance(mess / 2) ? 's' : 'n'));
    if (!name.empty() && random.Chance(mess / 2)) {
        // Cuts a piece that is never empty: for a name of 5 bytes and a start of 3, the length is
        // 1 or 2.
        const size_t from = random.Below(name.size());
        name = name.substr(from, 1 + random.Below(name.size() - from));
    }
    return random.Chance(40) ? FlipCase(random, name) : name;
}

Lines RandomList(Random& random, const LineList& stock, size_t count, int mess) {
    Lines lines;
    for (size_t n = 0; n < count; ++n) {
        if (!lines.empty() && random.Chance(15)) {
            // Repeated lines name one kind several times. Appending an element of the vector to
            // itself is allowed by the standard, even when the storage moves.
            lines.push_back(random.Pick(lines));
            continue;
        }
        const std::string name = RandomName(random, stock, mess);
        std::string quantity = random.Pick(Counts());
        if (!Plain(quantity) && !random.Chance(mess)) quantity = "1";
        // One line in five puts the name before the quantity, with an x between, so the order of
        // the tags is tested as well.
        std::string line = random.Chance(80) ? "<i|" + quantity + "|i> <n|" + name + "|n>"
                                             : "<n|" + name + "|n>x<i|" + quantity + "|i>";
        if (random.Chance(mess / 20)) line = random.Chance(50) ? "" : "<I|1|I> <N|" + name + "|N>";
        if (random.Chance(mess / 10))
            line.insert(random.Below(line.size() + 1), random.Pick(Words()));
        // mess / 50 is 2 at a mess of 100 and 0 at 30, so zero bytes appear in the messiest lists
        // only.
        if (random.Chance(mess / 50))
            line.insert(random.Below(line.size() + 1), std::string(1, '\0'));
        lines.push_back(line);
    }
    return lines;
}

// What an operation left behind, or the kind of error that ended it.
struct Outcome {
    Lines lines;
    PackedLines stock;
    // Stays -1 when the analysis throws before giving a verdict.
    int verdict = -1;
    std::string error;
    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    out << "verdict " << o.verdict << " error '" << o.error << "'\n";
    for (const auto& l : o.lines)
        out << "  line  " << ToUnicode(l).toStdString() << "\n";
    for (const auto& l : o.stock)
        out << "  kind  " << ToUnicode(l).toStdString() << "\n";
    return out;
}

// The list and the stock that an operation changes, by the literal
// definition and by the program.
struct Plainly {
    Plainly(const Lines& lines, const LineList& stock) : list(lines), stock(stock) {}
    int Analyse(EditListUse use) { return RefAnalyse(list, stock, use); }
    void Apply(EditListUse use) { RefApply(list, stock, use); }
    Lines Listed() const { return list; }
    Lines list;
    LineList stock;
};

struct ByProgram {
    ByProgram(const Lines& lines, const LineList& from) : list(lines) {
        stock.assign(from.packed());
    }
    int Analyse(EditListUse use) { return AnalyseEditList(list, stock, use); }
    void Apply(EditListUse use) {
        use == EditListUse::Add ? AddEditList(list, stock) : TakeEditList(list, stock);
    }
    Lines Listed() const { return list.Lines(); }
    EditList list;
    Catalogue stock;
};

template <class Work> Outcome Run(const Lines& lines, const LineList& stock, EditListUse use) {
    Work work(lines, stock);
    Outcome outcome;
    try {
        outcome.verdict = work.Analyse(use);
        if (use != EditListUse::Check && outcome.verdict != VerdictErrors) work.Apply(use);
    } catch (const ConversionError&) {
        outcome.error = "conversion";
    } catch (const WarmelioError&) {
        outcome.error = "other";
    }
    outcome.lines = work.Listed();
    outcome.stock = work.stock.release();
    return outcome;
}

void Compare(const LineList& stock, const Lines& list, const std::string& label) {
    for (const EditListUse use : {EditListUse::Check, EditListUse::Add, EditListUse::Take}) {
        const Outcome expected = Run<Plainly>(list, stock, use);
        const Outcome actual = Run<ByProgram>(list, stock, use);
        ASSERT_EQ(actual, expected) << label << ", use " << static_cast<int>(use) << ", list:\n"
                                    << Outcome{list, stock.packed(), -1, ""};
    }
}

void Compare(unsigned seed, size_t kinds, size_t lines) {
    Random random(seed);
    // Seeds divisible by 3 are messy, those with remainder 1 half tidy and those with remainder 2
    // tidy.
    const int mess = std::vector<int>{100, 30, 0}[seed % 3];
    const LineList stock = RandomStock(random, kinds, mess);
    Compare(stock, RandomList(random, stock, lines, mess), "seed " + std::to_string(seed));
}

// The matches stand for the stock as it was read until the matcher is
// prepared again, which reads a changed stock, or another one, anew.
TEST(KindMatcher, ReadsAgainAStockChangedSinceOrAnother) {
    Catalogue stock;
    stock.assign(
        {KindLine("R1", "1", "0", "", "", "0"), KindLine("C1", "1", "0", "r1 zapas", "", "0")});
    const std::vector<std::string_view> names = {"r1", "c1", "t1"};
    KindMatcher matcher;
    matcher.Prepare(stock, names);
    const auto found = [&](std::string_view name) {
        const KindMatches m = matcher.Find(name);
        return std::vector<int>{m.count, m.first, m.last};
    };
    EXPECT_EQ(found("r1"), (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(found("t1"), (std::vector<int>{0, -1, -1}));
    stock.insertFront(KindLine("T1", "1", "0", "", "", "0"));
    EXPECT_EQ(found("r1"), (std::vector<int>{2, 0, 1}));
    matcher.Prepare(stock, names);
    EXPECT_EQ(found("r1"), (std::vector<int>{2, 1, 2}));
    EXPECT_EQ(found("t1"), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(found("c1"), (std::vector<int>{1, 2, 2}));

    Catalogue other;
    other.assign({KindLine("C1", "1", "0", "", "", "0")});
    matcher.Prepare(other, {"c1"});
    EXPECT_EQ(found("c1"), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(found("r1"), (std::vector<int>{0, -1, -1}));
}

// A hand-edited line with a capital tag reads under another name once
// rebuilt: the next line may now name it.
TEST(EditListAgainstLiteralDefinition, RebuiltKindIsLookedUpAnew) {
    LineList stock;
    stock.assign(
        {"<N|ab|n> <i|5|i> <u|0|u> <s||s> <o||o> <c|0|c>", KindLine("|ab", "5", "0", "", "", "0")});
    Compare(stock, {"<i|1|i> <n|ab|n>", "<i|1|i> <n||ab|n>"}, "fixture");
    // The rebuilt first kind is the one the second line names.
    Catalogue catalogue;
    catalogue.assign(stock.packed());
    EditList list({"<i|1|i> <n|ab|n>", "<i|1|i> <n||ab|n>"});
    ASSERT_EQ(AnalyseEditList(list, catalogue, EditListUse::Add), VerdictOk);
    AddEditList(list, catalogue);
    EXPECT_EQ(catalogue[0], KindLine("|ab", "7", "0", "", "", "0"));
    EXPECT_EQ(catalogue[1], KindLine("|ab", "5", "0", "", "", "0"));
}

TEST(EditListAgainstLiteralDefinition, SmallStocksAndLists) {
    // Stocks of 1 to 12 kinds and lists of 0 to 10 lines, so the empty list is among them.
    for (unsigned seed = 1; seed <= 3000; ++seed)
        Compare(seed, 1 + seed % 12, seed % 11);
}

TEST(EditListAgainstLiteralDefinition, LargerStocksAndLists) {
    for (unsigned seed = 1; seed <= 21; ++seed)
        Compare(100000 + seed, 200 + seed, 60);
}

// The analysis of a list on a million kinds, for each use, as the user's
// largest stocks hold. Under the sanitizers, which slow everything many times
// over, a fifth of the kinds.
constexpr size_t ManyKinds = wm::test::LargeStockKinds;

TEST(EditListAgainstLiteralDefinition, AnalysisOnAMillionKinds) {
    Random random(424242);
    const int mess = 30;
    const LineList stock = RandomStock(random, ManyKinds, mess);
    Catalogue catalogue;
    catalogue.assign(stock.packed());
    const Lines list = RandomList(random, stock, 40, mess);
    EveryKindOnce literal(stock);
    const test::KindsNamed kindsOf = [&](const std::string& edit) { return literal(edit); };
    for (const EditListUse use : {EditListUse::Check, EditListUse::Add, EditListUse::Take}) {
        const auto outcome = [&](auto analyse) {
            Outcome o;
            try {
                o.verdict = analyse(o.lines);
            } catch (const ConversionError&) {
                o.error = "conversion";
            }
            return o;
        };
        const Outcome expected = outcome([&](Lines& lines) {
            lines = list;
            return test::AnalyseEditListPlainly(lines, stock, use, kindsOf);
        });
        // The program's list as the analysis leaves it, also when stopped.
        const Outcome actual = outcome([&](Lines& lines) {
            EditList edits(list);
            try {
                const Verdict verdict = AnalyseEditList(edits, catalogue, use);
                lines = edits.Lines();
                return verdict;
            } catch (...) {
                lines = edits.Lines();
                throw;
            }
        });
        ASSERT_EQ(actual, expected) << "use " << static_cast<int>(use);
    }
}

} // namespace
