#include "stock/editlist.h"

#include "stock/editlist_match.h"
#include "store/codepage.h"
#include "store/errors.h"
#include "store/numbers.h"
#include "store/tagged.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <utility>

namespace wm {
namespace {

// Walks the lines once, keeping some and dropping others. Dropped lines are
// closed up when the walk ends, also when an error ends it: then the line
// being examined and all after it stay.
class LineWalk {
public:
    explicit LineWalk(std::vector<std::string>& lines) : lines_(lines) {}
    ~LineWalk() {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(kept_),
                     lines_.begin() + static_cast<std::ptrdiff_t>(next_));
    }
    LineWalk(const LineWalk&) = delete;
    LineWalk& operator=(const LineWalk&) = delete;

    bool More() const { return next_ < lines_.size(); }
    std::string& Line() { return lines_[next_]; }
    void Keep() {
        if (kept_ != next_) lines_[kept_] = std::move(lines_[next_]);
        ++kept_;
        ++next_;
    }
    void Drop() { ++next_; }
    // The lines not yet walked, the current one first.
    std::vector<std::string> RemainingNames() const {
        std::vector<std::string> names;
        for (size_t i = next_; i < lines_.size(); ++i)
            names.push_back(EditLineName(lines_[i]));
        return names;
    }

private:
    std::vector<std::string>& lines_;
    size_t kept_ = 0;
    size_t next_ = 0;
};

std::vector<std::string> NamesOf(const std::vector<std::string>& lines, bool withoutCodes) {
    std::vector<std::string> names;
    names.reserve(lines.size());
    for (std::string line : lines) {
        if (withoutCodes) RemoveOldCodes(line);
        names.push_back(EditLineName(line));
    }
    return names;
}

[[noreturn]] void OutOfRange(std::string_view line) {
    throw ConversionError("Ilość elementów w linii „" + ToUnicode(line).toStdString() +
                          "” wykracza poza zakres liczb całkowitych");
}

// Whether applying the quantity keeps the kind's counts in the 32-bit range.
bool CountsFit(EditListUse use, int32_t quantity, int32_t onHand, std::string_view kind) {
    if (use == EditListUse::Add) return CheckedAdd(onHand, quantity).has_value();
    if (use == EditListUse::Take) {
        if (!CheckedSub(onHand, quantity)) return false;
        // A used count that does not read stops the take at this line instead.
        const auto used = TryReadWhole(TagValue(kind, 'u'));
        return !used || CheckedAdd(*used, quantity).has_value();
    }
    return true;
}

Verdict Check(std::vector<std::string>& lines, const LineList& stock, EditListUse use,
              KindMatcher& matcher) {
    matcher.Prepare(NamesOf(lines, true));
    Verdict verdict = VerdictOk;
    LineWalk walk(lines);
    while (walk.More()) {
        std::string& line = walk.Line();
        RemoveOldCodes(line);
        const KindMatches kinds = matcher.Find(EditLineName(line));
        if (kinds.count == 0) line.insert(0, "<L>");
        if (kinds.count > 1) line.insert(0, "<N>");
        std::optional<int32_t> quantity = TryReadWhole(TagValue(line, 'i'));
        bool shortage = false;
        if (quantity && kinds.count == 1) {
            const auto index = static_cast<size_t>(kinds.last);
            const std::string_view kind = stock[index];
            const int32_t onHand =
                ReadingKind(kind, index, [&] { return ReadWhole(TagValue(kind, 'i')); });
            shortage = *quantity > onHand;
            // A short line is not taken, so its counts do not change.
            const bool applied = !(use == EditListUse::Take && shortage);
            if (applied && !CountsFit(use, *quantity, onHand, kind)) quantity.reset();
        }
        if (!quantity) {
            line.insert(0, "<I>");
        } else if (shortage) {
            line.insert(0, "<B>");
            verdict = std::max(verdict, VerdictShortage);
        }
        if (kinds.count != 1 || !quantity) verdict = VerdictErrors;
        if (Trim(TagValue(line, 'n')).empty() || Trim(TagValue(line, 'i')).empty())
            walk.Drop();
        else
            walk.Keep();
    }
    return verdict;
}

// Merges the lines that name one kind into the first of them, rewritten as
// "<i|TOTAL|i> <n|NAME|n>" with that line's name; a total outside the 32-bit
// range is written as it is, for the next check to mark "<I>".
void Merge(std::vector<std::string>& lines, KindMatcher& matcher) {
    // Lines are only rewritten or dropped, never moved ahead, so the first
    // kind of each line can be found before anything changes.
    const std::vector<std::string> names = NamesOf(lines, false);
    matcher.Prepare(names);
    std::vector<int> kindOf(lines.size());
    std::unordered_map<int, int> mentions;
    for (size_t i = 0; i < lines.size(); ++i) {
        kindOf[i] = matcher.Find(names[i]).first;
        if (kindOf[i] >= 0) ++mentions[kindOf[i]];
    }
    // Every quantity to add is read before any line changes.
    std::vector<int32_t> quantity(lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
        if (kindOf[i] >= 0 && mentions[kindOf[i]] > 1)
            quantity[i] = ReadWhole(TagValue(lines[i], 'i'));
    // The first line of each kind, and its total so far.
    std::unordered_map<int, std::pair<size_t, int64_t>> firstLine;
    std::vector<std::string> merged;
    for (size_t i = 0; i < lines.size(); ++i) {
        const int kind = kindOf[i];
        if (kind < 0 || mentions[kind] == 1) {
            merged.push_back(std::move(lines[i]));
        } else if (const auto it = firstLine.find(kind); it != firstLine.end()) {
            it->second.second += quantity[i];
        } else {
            firstLine.emplace(kind, std::make_pair(merged.size(), int64_t(quantity[i])));
            merged.push_back(std::move(lines[i]));
        }
    }
    for (const auto& [kind, first] : firstLine) {
        std::string& line = merged[first.first];
        line =
            "<i|" + WriteWhole(first.second) + "|i> <n|" + std::string(TagValue(line, 'n')) + "|n>";
    }
    lines = std::move(merged);
}

// Finds the kind of each line to apply and rewrites it, keeping the matcher in
// step with the stock it changes.
class Applier {
public:
    Applier(std::vector<std::string>& lines, const LineList& stock, const ReplaceLine& replace)
        : stock_(stock), replace_(replace), matcher_(stock), walk_(lines) {
        matcher_.Prepare(NamesOf(lines, false));
    }

    LineWalk& Walk() { return walk_; }

    // The first kind matching the current line.
    size_t Kind() {
        if (!matcher_.Current()) matcher_.Prepare(walk_.RemainingNames());
        const int kind = matcher_.Find(EditLineName(walk_.Line())).first;
        if (kind < 0)
            throw WarmelioError("Element z linii „" + ToUnicode(walk_.Line()).toStdString() +
                                "” nie występuje na liscie magazynowej");
        return static_cast<size_t>(kind);
    }

    void Rewrite(size_t kind, std::string_view onHand, std::string_view used) {
        const std::string_view old = stock_[kind];
        std::string line =
            ReadingKind(old, kind, [&] { return RebuiltKindLine(old, onHand, used); });
        // Only a hand-edited line with stray text can match differently rebuilt.
        const bool sameKey = MatchKeyOf(old) == MatchKeyOf(line);
        replace_(kind, std::move(line));
        if (sameKey) matcher_.AdoptVersion();
    }

private:
    const LineList& stock_;
    const ReplaceLine& replace_;
    KindMatcher matcher_;
    LineWalk walk_;
};

} // namespace

void RemoveOldCodes(std::string& line) {
    for (const std::string_view code : OldCodes)
        if (const size_t at = line.find(code); at != std::string::npos) line.erase(at, code.size());
}

Verdict CheckEditList(std::vector<std::string>& lines, const LineList& stock, EditListUse use) {
    KindMatcher matcher(stock);
    return Check(lines, stock, use, matcher);
}

Verdict AnalyseEditList(std::vector<std::string>& lines, const LineList& stock, EditListUse use) {
    KindMatcher matcher(stock);
    // Each line is checked alone first; whether a kind's counts stay in range
    // is known only for the merged totals.
    if (Check(lines, stock, EditListUse::Check, matcher) == VerdictErrors) return VerdictErrors;
    Merge(lines, matcher);
    return Check(lines, stock, use, matcher);
}

void AddEditList(std::vector<std::string>& lines, const LineList& stock,
                 const ReplaceLine& replace) {
    Applier applier(lines, stock, replace);
    LineWalk& walk = applier.Walk();
    while (walk.More()) {
        const size_t kind = applier.Kind();
        const std::string& line = walk.Line();
        const int32_t quantity = ReadWhole(TagValue(line, 'i'));
        const std::string_view kindLine = stock[kind];
        const int32_t had =
            ReadingKind(kindLine, kind, [&] { return ReadWhole(TagValue(kindLine, 'i')); });
        const auto onHand = CheckedAdd(quantity, had);
        if (!onHand) OutOfRange(line);
        applier.Rewrite(kind, WriteWhole(*onHand), TagValue(kindLine, 'u'));
        walk.Drop();
    }
}

void TakeEditList(std::vector<std::string>& lines, const LineList& stock,
                  const ReplaceLine& replace) {
    Applier applier(lines, stock, replace);
    LineWalk& walk = applier.Walk();
    while (walk.More()) {
        const std::string& line = walk.Line();
        if (line.find("<B>") != std::string::npos) {
            walk.Keep();
            continue;
        }
        const size_t kind = applier.Kind();
        const std::string_view kindLine = stock[kind];
        const int32_t quantity = ReadWhole(TagValue(line, 'i'));
        const auto [hadUsed, had] = ReadingKind(kindLine, kind, [&] {
            return std::pair(ReadWhole(TagValue(kindLine, 'u')),
                             ReadWhole(TagValue(kindLine, 'i')));
        });
        const auto used = CheckedAdd(quantity, hadUsed);
        const auto onHand = CheckedSub(had, quantity);
        if (!used || !onHand) OutOfRange(line);
        applier.Rewrite(kind, WriteWhole(*onHand), WriteWhole(*used));
        walk.Drop();
    }
}

void AddEditList(std::vector<std::string>& lines, LineList& stock) {
    AddEditList(lines, stock,
                [&](size_t index, const std::string& line) { stock.replace(index, line); });
}

void TakeEditList(std::vector<std::string>& lines, LineList& stock) {
    TakeEditList(lines, stock,
                 [&](size_t index, const std::string& line) { stock.replace(index, line); });
}

} // namespace wm
