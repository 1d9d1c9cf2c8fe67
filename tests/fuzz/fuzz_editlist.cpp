// Analysing, merging and applying an edit list against a stock. Input: the
// stock file's bytes, a zero byte, the edit-list file's bytes, a zero byte,
// one byte choosing the use. The analysis codes every line by the literal
// matching rule, the verdict follows the codes, a second analysis changes
// nothing, and applying the list changes only the kinds its lines name.
#include "FuzzCheck.h"
#include "catalogue/catalogue.h"
#include "stock/editlist.h"
#include "stock/editlist_text.h"
#include "store/codepage.h"
#include "store/errors.h"
#include "store/numbers.h"
#include "store/stockfile.h"
#include "store/tagged.h"
#include "tests/support/OneStep.h"

#include <optional>
#include <set>
#include <vector>

using namespace wm;
using wm::fuzz::OracleWhole;

namespace {

using test::AddEditList;
using test::TakeEditList;

// The matching rule as written: both lines lowered whole, the edit line's
// name equals the kind's name or occurs in its synonyms. A zero byte stands
// for a character the code page cannot hold and matches nothing.
bool Matches(std::string_view editLine, std::string_view kindLine) {
    const std::string edit = Lower(editLine);
    const std::string kind = Lower(kindLine);
    const std::string_view name = TagValue(edit, 'n');
    if (name.find('\0') != std::string_view::npos) return false;
    return name == TagValue(kind, 'n') ||
           (!name.empty() && TagValue(kind, 's').find(name) != std::string_view::npos);
}

struct Found {
    int count = 0;
    int first = -1;
};

Found Match(std::string_view editLine, const LineList& stock) {
    Found found;
    for (size_t k = 0; k < stock.size(); ++k)
        if (Matches(editLine, stock[k]) && found.count++ == 0) found.first = static_cast<int>(k);
    return found;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// An analysed line split into the codes the check put in front and the line
// it examined.
struct Coded {
    bool L = false, N = false, I = false, B = false;
    std::string_view rest;
};

// The ways a line can split: the check puts "<L>" or "<N>" in front, then
// "<I>" or "<B>" ("<B>" only alone). A code typed twice still starts the
// examined line once the first copy is gone, so fewer codes than the line
// starts with may be the check's: every split is given.
std::vector<Coded> SplitsOf(std::string_view line) {
    const auto strip = [](Coded coded, std::string_view code, bool Coded::*flag) {
        if (!StartsWith(coded.rest, code)) return std::optional<Coded>();
        coded.*flag = true;
        coded.rest.remove_prefix(code.size());
        return std::optional<Coded>(coded);
    };
    const Coded none{.rest = line};
    std::vector<Coded> fronts = {none};
    if (const auto i = strip(none, "<I>", &Coded::I)) fronts.push_back(*i);
    std::vector<Coded> splits = fronts;
    if (const auto b = strip(none, "<B>", &Coded::B)) splits.push_back(*b);
    for (const Coded& front : fronts) {
        if (const auto l = strip(front, "<L>", &Coded::L)) splits.push_back(*l);
        if (const auto n = strip(front, "<N>", &Coded::N)) splits.push_back(*n);
    }
    return splits;
}

// Whether the codes of one split are the ones the matching rule and the
// quantity give; `found` is what the examined line matches.
bool CodesHold(const Coded& coded, const LineList& stock, EditListUse use, const Found& found) {
    if (coded.L != (found.count == 0) || coded.N != (found.count > 1)) return false;
    // The quantity is read once the line has its "<L>" or "<N>" in front,
    // which a line without an opening marker reads as part of it.
    const std::string examined = (coded.L ? "<L>" : coded.N ? "<N>" : "") + std::string(coded.rest);
    const auto quantity = OracleWhole(TagValue(examined, 'i'));
    if ((!quantity || use == EditListUse::Check) && coded.I != !quantity) return false;
    // Adding and taking also refuse a count that would leave 32 bits.
    if (coded.I && quantity && found.count != 1) return false;
    if (found.count == 1 && quantity) {
        // The check would have stopped at a kind whose own count does not read.
        const auto onHand = OracleWhole(TagValue(stock[static_cast<size_t>(found.first)], 'i'));
        if (!onHand) return false;
        if (!coded.I) return coded.B == (*quantity > *onHand);
    }
    return !coded.B;
}

// Whether a second analysis must leave the list as it is: the verdict is the
// one the codes give and no line holds a code of its own.
bool CheckAnalysed(const std::vector<std::string>& lines, const LineList& stock, EditListUse use,
                   Verdict verdict, bool dropped) {
    bool errors = false;
    bool shortage = false;
    bool stable = true;
    bool certain = true;
    for (const std::string& line : lines) {
        // Lines of bad syntax are gone.
        FUZZ_REQUIRE(!Trim(TagValue(line, 'n')).empty() && !Trim(TagValue(line, 'i')).empty());
        std::optional<Coded> held;
        int holding = 0;
        for (const Coded& coded : SplitsOf(line))
            if (CodesHold(coded, stock, use, Match(coded.rest, stock)) && holding++ == 0)
                held = coded;
        if (!held) std::fprintf(stderr, "codes do not follow the rule: %s\n", line.c_str());
        FUZZ_REQUIRE(held);
        // With more than one split holding, which codes are the check's is
        // not known; one of them examined a code typed twice.
        certain = certain && holding == 1;
        // A code typed twice loses one more copy at each check.
        for (const std::string_view code : OldCodes)
            stable = stable && held->rest.find(code) == std::string_view::npos;
        errors = errors || held->L || held->N || held->I;
        shortage = shortage || held->B;
    }
    // The verdict follows the codes, except that lines of bad syntax, gone
    // now, may have been what made the list fail.
    const Verdict fromCodes = errors ? VerdictErrors : shortage ? VerdictShortage : VerdictOk;
    if (certain) FUZZ_REQUIRE(verdict == fromCodes || (verdict == VerdictErrors && dropped));
    if (verdict != VerdictErrors) {
        // Merged: each kind named by one line. A line without an opening name
        // marker reads its name from its third character on, so the "<B>"
        // put in front of it shifts the name that merging reads: such lines
        // are left out.
        std::set<int> kinds;
        for (const std::string& line : lines)
            if (Lower(line).find("<n|") != std::string::npos)
                FUZZ_REQUIRE(kinds.insert(Match(line, stock).first).second);
    }
    return certain && stable && verdict == fromCodes;
}

// Whether the catalogue holds the lines of the stock.
bool Holds(const Catalogue& catalogue, const LineList& stock) {
    if (catalogue.size() != stock.size()) return false;
    for (size_t k = 0; k < stock.size(); ++k)
        if (catalogue[k] != stock[k]) return false;
    return true;
}

// Applies the analysed list to the catalogue, which holds the stock `before`.
void CheckApplied(EditList& list, Catalogue& stock, const LineList& before, bool take) {
    // The kind each applied line names, and its quantity, read from the line
    // as the list holds it, codes in front included.
    std::vector<std::pair<int, std::optional<int32_t>>> named;
    bool unreadable = false;
    for (const std::string& line : list.Lines()) {
        if (take && line.find("<B>") != std::string::npos) continue;
        named.emplace_back(Match(line, before).first, OracleWhole(TagValue(line, 'i')));
        unreadable = unreadable || named.back().first < 0 || !named.back().second;
    }
    bool stopped = false;
    try {
        take ? TakeEditList(list, stock) : AddEditList(list, stock);
    } catch (const WarmelioError&) {
        // A used count that does not read, on take; a hand-edited line that
        // would read other values rebuilt; or a line that, with the codes in
        // front of it, names no kind or no quantity: that line changes nothing.
        stopped = true;
    }
    // A code in front of a line without an opening marker shifts what it reads.
    if (unreadable) FUZZ_REQUIRE(stopped);
    FUZZ_REQUIRE(stock.size() == before.size());
    std::set<int> changed;
    for (const auto& [kind, quantity] : named)
        if (kind >= 0) changed.insert(kind);
    for (size_t k = 0; k < stock.size(); ++k)
        if (!changed.count(static_cast<int>(k))) FUZZ_REQUIRE(stock[k] == before[k]);
    if (stopped) return;
    for (const std::string& line : list.Lines())
        FUZZ_REQUIRE(take && line.find("<B>") != std::string::npos);
    for (const auto& [kind, maybeQuantity] : named) {
        const std::string_view old = before[static_cast<size_t>(kind)];
        const std::string_view now = stock[static_cast<size_t>(kind)];
        for (const char key : std::string_view("nsoc"))
            FUZZ_REQUIRE(TagValue(now, key) == TagValue(old, key));
        const int64_t onHand = ReadWhole(TagValue(old, 'i'));
        const int32_t quantity = *maybeQuantity;
        FUZZ_REQUIRE(ReadWhole(TagValue(now, 'i')) ==
                     (take ? onHand - quantity : onHand + quantity));
        if (take)
            FUZZ_REQUIRE(ReadWhole(TagValue(now, 'u')) ==
                         int64_t(ReadWhole(TagValue(old, 'u'))) + quantity);
        else
            FUZZ_REQUIRE(TagValue(now, 'u') == TagValue(old, 'u'));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const size_t stockEnd = std::min(bytes.find('\0'), bytes.size());
    LineList stock;
    stock.assign(SplitStockText(bytes.substr(0, stockEnd)));
    bytes.remove_prefix(std::min(stockEnd + 1, bytes.size()));
    const size_t listEnd = std::min(bytes.find('\0'), bytes.size());
    const std::string_view file = bytes.substr(0, listEnd);
    const uint8_t choice = listEnd + 1 < bytes.size() ? uint8_t(bytes[listEnd + 1]) : 0;
    const auto use = static_cast<EditListUse>(choice % 3);

    // The file as the memo shows it, and the memo's lines as the logic gets them.
    const QStringList memo = DecodeEditListFile(SplitStockText(file));
    EditList list(EncodeEditLines(memo));
    Catalogue catalogue;
    catalogue.assign(stock.packed());
    Verdict verdict;
    try {
        verdict = AnalyseEditList(list, catalogue, use);
    } catch (const ConversionError&) {
        // A matching kind whose own on-hand count does not read.
        FUZZ_REQUIRE(Holds(catalogue, stock));
        return 0;
    }
    FUZZ_REQUIRE(Holds(catalogue, stock));
    const std::vector<std::string> lines = list.Lines();
    FUZZ_REQUIRE(DecodeEditLines(lines, memo).size() == static_cast<qsizetype>(lines.size()));
    const bool dropped = lines.size() < static_cast<size_t>(memo.size());
    if (CheckAnalysed(lines, stock, use, verdict, dropped)) {
        // Analysed again, the list stays as it is.
        EditList again(lines);
        FUZZ_REQUIRE(AnalyseEditList(again, catalogue, use) == verdict);
        FUZZ_REQUIRE(again.Lines() == lines);
    }

    if (verdict == VerdictErrors || use == EditListUse::Check) return 0;
    CheckApplied(list, catalogue, stock, use == EditListUse::Take);
    return 0;
}
