// Compares, on a stock of the benchmark's size, what the program computes fast
// with the plain forms of tests/support/Oracles.h and with the order's own
// definition: the kind order through random changes, FindKindIndex and the
// edit-list analysis. report.py runs it on every size before the timings.
//   warmelio_scalecheck STOCK.wlx EDITLIST.txt [SEED]
// Prints a line per comparison ending in "ok", or stops at the first
// difference, prints it and exits with 1.
#include "catalogue/catalogue.h"
#include "catalogue/collation.h"
#include "catalogue/polish.h"
#include "catalogue/values.h"
#include "stock/editlist.h"
#include "stock/editlist_match.h"
#include "stock/editlist_text.h"
#include "store/codepage.h"
#include "store/errors.h"
#include "store/settings.h"
#include "store/stockfile.h"
#include "store/tagged.h"
#include "support/Oracles.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <random>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

using namespace wm;

namespace {

// Random single changes made to the catalogue before the order is compared
// again; the full sort that it is compared with is done twice in all.
constexpr int Changes = 300;
// Names looked up by FindKindIndex and by a scan of every line: the scans
// together read about this many lines.
constexpr size_t ScannedLines = 500'000'000;
// Edit-line tests against kinds that the literal matching may spend; past
// them a random sample of the lists' names is tested against every kind and
// the rest are taken from the program's matcher, compared on the sample.
constexpr size_t MatchTests = 400'000'000;

// The first difference from a definition: it ends the run.
struct Difference {
    std::string text;
};

std::string Shown(std::string_view bytes) {
    return ToUnicode(bytes).toStdString();
}

// Each line tells the seconds since the one before it.
auto lineTime = std::chrono::steady_clock::now();

double Seconds() {
    const auto now = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(now - lineTime).count();
    lineTime = now;
    return seconds;
}

void Passed(const std::string& what) {
    std::printf("%s: ok (%.1f s)\n", what.c_str(), Seconds());
    std::fflush(stdout);
}

class Random {
public:
    explicit Random(unsigned seed) : engine_(seed) {}
    size_t Below(size_t n) {
        return n ? std::uniform_int_distribution<size_t>(0, n - 1)(engine_) : 0;
    }
    bool Chance(int percent) { return Below(100) < static_cast<size_t>(percent); }
    template <class T> const T& Pick(const std::vector<T>& from) {
        return from[Below(from.size())];
    }
    std::string_view NameOf(const LineList& lines) {
        return TagValue(lines[Below(lines.size())], 'n');
    }

    std::string FlipCase(std::string_view text) {
        QString unicode = ToUnicode(text);
        for (QChar& c : unicode)
            if (Chance(50)) c = c.isUpper() ? c.toLower() : c.toUpper();
        return FromUnicode(unicode);
    }

private:
    std::mt19937 engine_;
};

// ---- The order ---------------------------------------------------------------

// The definition: line indices stably sorted by the collation of the names.
std::vector<uint32_t> SortedPlainly(const LineList& lines) {
    std::vector<std::string_view> names;
    names.reserve(lines.size());
    for (const std::string_view line : lines.packed())
        names.push_back(TagValue(line, 'n'));
    std::vector<uint32_t> order(lines.size());
    std::iota(order.begin(), order.end(), 0u);
    const KindCollation& collation = KindCollation::Instance();
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        return collation.Compare(names[a], names[b]) < 0;
    });
    return order;
}

void CompareOrder(Catalogue& catalogue, const std::string& what) {
    const std::vector<uint32_t> expected = SortedPlainly(catalogue.lineList());
    const std::vector<uint32_t>& order = catalogue.Order();
    const auto line = [&](uint32_t k) {
        return std::to_string(k) + " '" + Shown(catalogue.Name(k)) + "'";
    };
    if (order.size() != expected.size())
        throw Difference{what + ": Order() holds " + std::to_string(order.size()) +
                         " lines, the stock " + std::to_string(expected.size())};
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i] != expected[i])
            throw Difference{what + ": at position " + std::to_string(i) + " Order() has line " +
                             line(order[i]) + ", the stable sort line " + line(expected[i])};
    const std::vector<uint32_t>& ranks = catalogue.Ranks();
    for (size_t i = 0; i < order.size(); ++i)
        if (ranks.size() != order.size() || ranks[order[i]] != i)
            throw Difference{what + ": Ranks() does not give position " + std::to_string(i) +
                             " for line " + line(order[i])};
    Passed(what + ": Order() equals a stable sort of " + std::to_string(order.size()) +
           " lines by Compare, Ranks() inverts it");
}

// A name as a change might give it: one in the stock, the same in other
// letter case (equal for the collation, so line order decides), or new.
std::string ChangedName(Random& random, const LineList& lines) {
    std::string name(random.NameOf(lines));
    switch (random.Below(4)) {
    case 0:
        return name;
    case 1:
        return random.FlipCase(name);
    case 2:
        return name + " zmiana " + std::to_string(random.Below(1000));
    default:
        return random.Chance(10) ? std::string() : name.substr(0, 1 + random.Below(name.size()));
    }
}

// Appends, renames and removes kinds, a few of them through the lines behind
// the catalogue's back, and returns the names put in and taken out.
std::vector<std::string> ChangeAtRandom(Random& random, Catalogue& catalogue) {
    std::vector<std::string> names;
    const auto kind = [&](const std::string& name) {
        const std::string_view other = catalogue[random.Below(catalogue.size())];
        return KindLine(name, std::to_string(random.Below(500)), "0", TagValue(other, 's'), "",
                        "1,5");
    };
    for (int step = 0; step < Changes; ++step) {
        const size_t at = random.Below(catalogue.size());
        names.push_back(ChangedName(random, catalogue.lineList()));
        switch (random.Below(6)) {
        case 0:
        case 1:
            catalogue.append(kind(names.back()));
            break;
        case 2:
            names.emplace_back(catalogue.Name(at));
            catalogue.replace(at, kind(names[names.size() - 2]));
            break;
        case 3:
            names.back() = catalogue.Name(at);
            catalogue.remove(at);
            break;
        case 4:
            names.emplace_back(catalogue.Name(at));
            catalogue.lineList().replace(at, kind(names[names.size() - 2]));
            break;
        default:
            catalogue.replace(at, kind(std::string(catalogue.Name(at))));
        }
        // Asked for after each change, as the kind list does, the order
        // follows the change instead of being sorted anew.
        catalogue.Order();
    }
    return names;
}

// ---- FindKindIndex -------------------------------------------------------------

void CompareKindIndex(Random& random, const Catalogue& catalogue,
                      const std::vector<std::string>& changed) {
    const size_t count = std::clamp<size_t>(ScannedLines / catalogue.size(), 100, 5000);
    int found = 0;
    int ofChanges = 0;
    for (size_t q = 0; q < count; ++q) {
        std::string name;
        switch (random.Below(4)) {
        case 0:
            name = random.Pick(changed);
            ++ofChanges;
            break;
        case 1:
            name =
                std::string(random.NameOf(catalogue.lineList())) + (random.Chance(50) ? " x" : "x");
            break;
        default:
            name = random.NameOf(catalogue.lineList());
        }
        if (random.Chance(50)) name = random.FlipCase(name);
        if (random.Chance(30)) name = " \t" + name + "  ";
        const int index = FindKindIndex(catalogue, name);
        const int scanned = test::ScanForKindIndex(catalogue.lineList(), name);
        if (index != scanned)
            throw Difference{"FindKindIndex: for '" + Shown(name) + "' it gives " +
                             std::to_string(index) + ", a scan of every line " +
                             std::to_string(scanned)};
        found += scanned >= 0 ? 1 : 0;
    }
    Passed("FindKindIndex: " + std::to_string(count) + " names (" + std::to_string(found) +
           " found, " + std::to_string(ofChanges) +
           " put in or taken out by the changes) give the line a scan of every line finds");
}

// ---- The edit-list analysis -------------------------------------------------------

std::string EditLine(const std::string& quantity, const std::string& name, bool nameFirst) {
    return nameFirst ? "<n|" + name + "|n>x<i|" + quantity + "|i>"
                     : "<i|" + quantity + "|i> <n|" + name + "|n>";
}

// The list with names in other letter case, lines repeated for the merge and
// quantities past what is on hand: mostly it still gets past the first check.
std::vector<std::string> Tidied(Random& random, const std::vector<std::string>& list) {
    std::vector<std::string> lines;
    for (const std::string& line : list) {
        std::string name(TagValue(line, 'n'));
        std::string quantity(TagValue(line, 'i'));
        if (random.Chance(25)) name = random.FlipCase(name);
        if (random.Chance(10)) quantity = std::to_string(400 + random.Below(200));
        lines.push_back(EditLine(quantity, name, random.Chance(10)));
        if (random.Chance(5)) lines.back().insert(0, "<B>");
        if (random.Chance(20)) lines.push_back(random.Pick(lines));
    }
    return lines;
}

// The list with every fault the analysis marks: unknown, ambiguous and
// padded names, names by synonym, quantities that do not read, bad syntax,
// old codes.
std::vector<std::string> Messed(Random& random, const std::vector<std::string>& list,
                                const LineList& stock) {
    static const std::vector<std::string> quantities = {"x",  "",  "4 ",        " 4",
                                                        "-3", "0", "2147483647"};
    static const std::vector<std::string> codes = {"<L>", "<N>", "<B>", "<I>"};
    std::vector<std::string> lines;
    for (const std::string& line : list) {
        std::string name(TagValue(line, 'n'));
        std::string quantity(TagValue(line, 'i'));
        switch (random.Below(8)) {
        case 0:
            name = " " + name;
            break;
        case 1: {
            // All the synonyms, or the first of them.
            const std::string_view synonyms = TagValue(stock[random.Below(stock.size())], 's');
            name = synonyms.substr(0, random.Chance(50) ? synonyms.size() : synonyms.find(','));
            break;
        }
        case 2:
            name = random.NameOf(stock);
            break;
        case 3:
            name = name.substr(0, random.Below(name.size() + 1));
            break;
        case 4:
            // A character the code page cannot hold.
            if (random.Chance(10)) name += '\0';
            break;
        default:
            break;
        }
        if (random.Chance(10)) quantity = random.Pick(quantities);
        std::string edited = EditLine(quantity, name, random.Chance(10));
        if (random.Chance(3)) edited = random.Chance(50) ? "" : "<I|1|I> <N|" + name + "|N>";
        if (random.Chance(5))
            edited.insert(random.Chance(50) ? 0 : edited.size(), random.Pick(codes));
        lines.push_back(edited);
        if (random.Chance(10)) lines.push_back(random.Pick(lines));
    }
    return lines;
}

// What an analysis left: the verdict, or -1 when a kind's count did not read.
struct Outcome {
    std::vector<std::string> lines;
    int verdict = -1;
};

template <class Analyse> Outcome Run(const std::vector<std::string>& list, Analyse analyse) {
    Outcome outcome{list};
    try {
        outcome.verdict = analyse(outcome.lines);
    } catch (const ConversionError&) {
    }
    return outcome;
}

// The program's analysis, its lines as far as it got when stopped.
Outcome Analysed(const std::vector<std::string>& list, const Catalogue& stock, EditListUse use) {
    EditList edits(list);
    Outcome outcome;
    try {
        outcome.verdict = AnalyseEditList(edits, stock, use);
    } catch (const ConversionError&) {
    }
    outcome.lines = edits.Lines();
    return outcome;
}

// The kinds each line names by EditLineMatchesKind over every kind, for all
// the lists' names or, past the budget, a random sample of them; the
// program's matcher for the rest, once its answers on the sample agree.
class KindsByDefinition {
public:
    KindsByDefinition(Random& random, const Catalogue& catalogue, const LineList& stock,
                      const std::vector<std::vector<std::string>>& lists)
        : stock_(stock) {
        std::unordered_map<std::string, std::string> lineOf;
        for (const auto& list : lists)
            for (const std::string& line : list)
                lineOf.try_emplace(EditLineName(line), line);
        std::vector<std::string> names;
        for (const auto& [name, line] : lineOf)
            names.push_back(name);
        std::sort(names.begin(), names.end()); // the sample must not follow the hashing
        std::shuffle(names.begin(), names.end(), std::mt19937(random.Below(1u << 30)));
        total_ = names.size();
        const size_t sample = std::max<size_t>(1, MatchTests / stock.size());
        if (names.size() > sample) {
            matcher_.Prepare(catalogue, std::vector<std::string_view>(names.begin(), names.end()));
            prepared_.insert(names.begin() + static_cast<std::ptrdiff_t>(sample), names.end());
            names.resize(sample);
        }
        std::vector<std::string> lines;
        for (const std::string& name : names)
            lines.push_back(lineOf[name]);
        const std::vector<KindMatches> literal = test::MatchEveryKind(lines, stock);
        for (size_t i = 0; i < names.size(); ++i) {
            memo_[names[i]] = literal[i];
            const KindMatches found = matcher_.Find(names[i]);
            if (!prepared_.empty() &&
                (found.count != literal[i].count || found.first != literal[i].first ||
                 found.last != literal[i].last))
                throw Difference{"edit-list matching: '" + Shown(names[i]) + "' names " +
                                 Counted(found) + " by the matcher, " + Counted(literal[i]) +
                                 " by EditLineMatchesKind over every kind"};
        }
    }

    // Names that only the analysis makes, removing a code typed inside them,
    // are tested against every kind when asked for.
    KindMatches operator()(const std::string& line) {
        const std::string name = EditLineName(line);
        if (const auto it = memo_.find(name); it != memo_.end()) return it->second;
        if (prepared_.count(name)) return matcher_.Find(name);
        return memo_[name] = test::MatchEveryKind({line}, stock_)[0];
    }

    size_t Tested() const { return memo_.size(); }
    size_t Total() const { return total_; }

private:
    static std::string Counted(const KindMatches& kinds) {
        return std::to_string(kinds.count) + " kinds (first " + std::to_string(kinds.first) +
               ", last " + std::to_string(kinds.last) + ")";
    }

    const LineList& stock_;
    KindMatcher matcher_;
    std::unordered_set<std::string> prepared_;
    std::unordered_map<std::string, KindMatches> memo_;
    size_t total_ = 0;
};

void CompareEditLists(Random& random, const Catalogue& catalogue,
                      const std::vector<std::string>& list) {
    const LineList& stock = catalogue.lineList();
    const std::vector<std::vector<std::string>> lists = {list, Tidied(random, list),
                                                         Messed(random, list, stock)};
    const char* listNames[] = {"generated", "tidied", "messed"};
    const EditListUse uses[] = {EditListUse::Check, EditListUse::Add, EditListUse::Take};
    const char* useNames[] = {"check", "add", "take"};
    // The program first, so that its matcher starts as it does for the user.
    std::vector<Outcome> actual;
    for (const auto& lines : lists)
        for (const EditListUse use : uses)
            actual.push_back(Analysed(lines, catalogue, use));
    KindsByDefinition kindsOf(random, catalogue, stock, lists);
    const char* verdictNames[] = {"ok", "shortage", "errors"};
    std::string verdicts;
    for (size_t l = 0; l < lists.size(); ++l) {
        verdicts += std::string(l ? ", " : "") + listNames[l] + " (" +
                    std::to_string(lists[l].size()) + " lines) ";
        for (size_t u = 0; u < std::size(uses); ++u) {
            const Outcome expected = Run(lists[l], [&](std::vector<std::string>& lines) {
                return test::AnalyseEditListPlainly(lines, stock, uses[u], kindsOf);
            });
            const Outcome& got = actual[l * std::size(uses) + u];
            const std::string what = std::string("edit-list analysis of the ") + listNames[l] +
                                     " list for " + useNames[u];
            if (got.verdict != expected.verdict)
                throw Difference{what + ": verdict " + std::to_string(got.verdict) +
                                 ", by definition " + std::to_string(expected.verdict)};
            for (size_t i = 0; i < std::max(got.lines.size(), expected.lines.size()); ++i) {
                const auto at = [&](const Outcome& o) {
                    return i < o.lines.size() ? "'" + Shown(o.lines[i]) + "'" : "no line";
                };
                if (at(got) != at(expected))
                    throw Difference{what + ": line " + std::to_string(i) + " is " + at(got) +
                                     ", by definition " + at(expected)};
            }
            verdicts += std::string(u ? "/" : "") +
                        (expected.verdict < 0 ? "unreadable" : verdictNames[expected.verdict]);
        }
    }
    Passed("edit-list analysis for check/add/take: " + verdicts +
           "; lines and verdicts as the plain analysis gives them, " +
           std::to_string(kindsOf.Tested()) + " of " + std::to_string(kindsOf.Total()) +
           " names tested against every kind" +
           (kindsOf.Tested() < kindsOf.Total() ? ", the matcher agreeing on them" : ""));
}

} // namespace

// ---- The search's ways ----------------------------------------------------

// The index of values and the folded search, against reading every kind's
// name and synonyms afresh.
void CompareSearchWays(Catalogue& catalogue, const std::string& what) {
    const char* const values[] = {"4k7", "100n", "12V", "1k", "2,2uF"};
    const char* const folded[] = {"zlacze", "swiecaca", "lm358"};
    std::vector<std::vector<uint32_t>> expected(std::size(values) + std::size(folded));
    std::vector<ElectricValue> held;
    for (size_t kind = 0; kind < catalogue.size(); ++kind) {
        const std::string_view name = TagValue(catalogue[kind], 'n');
        const std::string_view synonyms = TagValue(catalogue[kind], 's');
        held.clear();
        ValuesIn(name, held);
        ValuesIn(synonyms, held);
        for (size_t v = 0; v < std::size(values); ++v)
            if (std::any_of(held.begin(), held.end(), [&](ElectricValue value) {
                    return value.Matches(*ReadValue(values[v]));
                }))
                expected[v].push_back(static_cast<uint32_t>(kind));
        for (size_t f = 0; f < std::size(folded); ++f)
            if (FoldPolish(name).find(folded[f]) != std::string::npos ||
                FoldPolish(synonyms).find(folded[f]) != std::string::npos)
                expected[std::size(values) + f].push_back(static_cast<uint32_t>(kind));
    }
    for (size_t v = 0; v < std::size(values); ++v)
        if (catalogue.Values().Find(*ReadValue(values[v])) != expected[v])
            throw Difference{what + ": the index of values finds other kinds for " + values[v]};
    for (size_t f = 0; f < std::size(folded); ++f)
        if (catalogue.Search().Find(folded[f], catalogue.packed(), nullptr, true) !=
            expected[std::size(values) + f])
            throw Difference{what + ": the folded search finds other kinds for " + folded[f]};
    Passed(what + ": the values' index and the folded search find what reading every kind finds");
}

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: %s STOCK.wlx EDITLIST.txt [SEED]\n", argv[0]);
        return 2;
    }
    const unsigned seed = argc == 4 ? static_cast<unsigned>(std::stoul(argv[3])) : 17;
    Catalogue catalogue;
    std::vector<std::string> list;
    try {
        catalogue.assign(ReadStockFile(QString::fromLocal8Bit(argv[1])));
        list = EncodeEditLines(DecodeEditListFile(ReadStockFile(QString::fromLocal8Bit(argv[2]))));
    } catch (const WarmelioError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    Settings settings;
    ApplySettingsLine(catalogue.lineList(), settings);
    if (catalogue.empty()) {
        std::fprintf(stderr, "%s holds no kinds\n", argv[1]);
        return 2;
    }
    std::printf("checks on %zu kinds and %zu edit lines, seed %u (read in %.1f s)\n",
                catalogue.size(), list.size(), seed, Seconds());
    Random random(seed);
    try {
        CompareOrder(catalogue, "order as loaded");
        CompareSearchWays(catalogue, "search ways as loaded");
        // On the stock as generated, where the list's names are unique.
        CompareEditLists(random, catalogue, list);
        const std::vector<std::string> changed = ChangeAtRandom(random, catalogue);
        CompareOrder(catalogue, "order after " + std::to_string(Changes) + " random changes");
        CompareKindIndex(random, catalogue, changed);
        CompareSearchWays(catalogue,
                          "search ways after " + std::to_string(Changes) + " random changes");
    } catch (const Difference& d) {
        std::printf("%s\n", d.text.c_str());
        return 1;
    }
    return 0;
}
