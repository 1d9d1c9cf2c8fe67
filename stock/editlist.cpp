#include "stock/editlist.h"

#include "catalogue/catalogue.h"
#include "store/codepage.h"
#include "store/errors.h"
#include "store/kindfield.h"
#include "store/numbers.h"
#include "store/orderprice.h"
#include "store/tagged.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <utility>

namespace wm {
namespace {

using EditLines = std::vector<EditLine>;

// Walks the lines once, keeping some and dropping others. Dropped lines are
// closed up when the walk ends, also when an error ends it: then the line
// being examined and all after it stay.
class LineWalk {
public:
    explicit LineWalk(EditLines& lines) : lines_(lines) {}
    ~LineWalk() {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(kept_),
                     lines_.begin() + static_cast<std::ptrdiff_t>(next_));
    }
    LineWalk(const LineWalk&) = delete;
    LineWalk& operator=(const LineWalk&) = delete;

    bool More() const { return next_ < lines_.size(); }
    // Where the current line stood when the walk began.
    size_t Place() const { return next_; }
    EditLine& Line() { return lines_[next_]; }
    void Keep() {
        if (kept_ != next_) lines_[kept_] = std::move(lines_[next_]);
        ++kept_;
        ++next_;
    }
    void Drop() { ++next_; }
    // The names of the lines not yet walked, the current one first.
    std::vector<std::string_view> RemainingNames() const {
        std::vector<std::string_view> names;
        for (size_t i = next_; i < lines_.size(); ++i)
            names.emplace_back(lines_[i].name);
        return names;
    }

private:
    EditLines& lines_;
    size_t kept_ = 0;
    size_t next_ = 0;
};

std::vector<std::string_view> NamesOf(const EditLines& lines) {
    std::vector<std::string_view> names;
    names.reserve(lines.size());
    for (const EditLine& line : lines)
        names.emplace_back(line.name);
    return names;
}

// The names the lines will have once their old codes are gone; a line
// without any keeps its own.
std::vector<std::string> NamesWithoutCodes(const EditLines& lines) {
    std::vector<std::string> names;
    names.reserve(lines.size());
    for (const EditLine& line : lines) {
        const bool coded =
            std::any_of(OldCodes.begin(), OldCodes.end(), [&](std::string_view code) {
                return line.text.find(code) != std::string::npos;
            });
        if (!coded) {
            names.push_back(line.name);
            continue;
        }
        std::string text = line.text;
        RemoveOldCodes(text);
        names.push_back(EditLineName(text));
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

// The quantity for the boards, when it fits the 32-bit range.
std::optional<int32_t> ForBoards(std::optional<int32_t> quantity, int32_t boards) {
    if (!quantity) return quantity;
    const int64_t total = int64_t(*quantity) * boards;
    if (total < INT32_MIN || total > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(total);
}

Verdict Check(EditLines& lines, const Catalogue& stock, EditListUse use, KindMatcher& matcher,
              int32_t boards) {
    // Each line loses its codes only when the walk reaches it.
    std::vector<std::string> names = NamesWithoutCodes(lines);
    matcher.Prepare(stock, std::vector<std::string_view>(names.begin(), names.end()));
    Verdict verdict = VerdictOk;
    LineWalk walk(lines);
    while (walk.More()) {
        EditLine& edit = walk.Line();
        std::string& line = edit.text;
        RemoveOldCodes(line);
        edit.name = std::move(names[walk.Place()]);
        const size_t uncoded = line.size();
        const KindMatches kinds = matcher.Find(edit.name);
        if (kinds.count == 0) line.insert(0, "<L>");
        if (kinds.count > 1) line.insert(0, "<N>");
        std::optional<int32_t> quantity = ForBoards(TryReadWhole(TagValue(line, 'i')), boards);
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
        // Codes in front move the name of a line without an opening marker.
        if (line.size() != uncoded) edit.name = EditLineName(line);
        if (kinds.count != 1 || !quantity) verdict = VerdictErrors;
        if (Trim(TagValue(line, 'n')).empty() || Trim(TagValue(line, 'i')).empty())
            walk.Drop();
        else
            walk.Keep();
    }
    return verdict;
}

// Merges the lines that name one kind into the first of them, rewritten as
// "<i|TOTAL|i> <n|NAME|n>" with that line's name and its order's price, if
// any (" <c|PRICE|c>"), for the add to take; a total outside the 32-bit
// range is written as it is, for the next check to mark "<I>".
void Merge(EditLines& lines, const Catalogue& stock, KindMatcher& matcher) {
    // Lines are only rewritten or dropped, never moved ahead, so the first
    // kind of each line can be found before anything changes.
    matcher.Prepare(stock, NamesOf(lines));
    std::vector<int> kindOf(lines.size());
    std::unordered_map<int, int> mentions;
    for (size_t i = 0; i < lines.size(); ++i) {
        kindOf[i] = matcher.Find(lines[i].name).first;
        if (kindOf[i] >= 0) ++mentions[kindOf[i]];
    }
    // Every quantity to add is read before any line changes.
    std::vector<int32_t> quantity(lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
        if (kindOf[i] >= 0 && mentions[kindOf[i]] > 1)
            quantity[i] = ReadWhole(TagValue(lines[i].text, 'i'));
    // The first line of each kind, and its total so far.
    std::unordered_map<int, std::pair<size_t, int64_t>> firstLine;
    EditLines merged;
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
        EditLine& line = merged[first.first];
        const std::string_view price = TagValue(line.text, 'c');
        line.text = "<i|" + WriteWhole(first.second) + "|i> <n|" +
                    std::string(TagValue(line.text, 'n')) + "|n>" +
                    (price.empty() ? std::string() : " <c|" + std::string(price) + "|c>");
        line.name = EditLineName(line.text);
    }
    lines = std::move(merged);
}

// Finds the kind of each line to apply and rewrites it through the catalogue.
class Applier {
public:
    Applier(EditLines& lines, ChangeStep& step, KindMatcher& matcher)
        : step_(step), stock_(step.Stock()), matcher_(matcher), walk_(lines) {
        matcher_.Prepare(stock_, NamesOf(lines));
    }

    LineWalk& Walk() { return walk_; }

    // The first kind matching the current line.
    size_t Kind() {
        if (!matchesHold_) {
            matcher_.Prepare(stock_, walk_.RemainingNames());
            matchesHold_ = true;
        }
        const int kind = matcher_.Find(walk_.Line().name).first;
        if (kind < 0)
            throw WarmelioError("Element z linii „" + ToUnicode(walk_.Line().text).toStdString() +
                                "” nie występuje na liscie magazynowej");
        return static_cast<size_t>(kind);
    }

    // A price given is set in the rebuilt line, in the same edit.
    void Rewrite(size_t kind, std::string_view onHand, std::string_view used,
                 std::string_view price = {}) {
        const std::string_view old = stock_[kind];
        const std::string line = ReadingKind(old, kind, [&] {
            std::string rebuilt = RebuiltKindLine(old, onHand, used);
            return price.empty() ? rebuilt : SetKindField(rebuilt, 'c', price);
        });
        // Only a hand-edited line with stray text can match differently rebuilt.
        if (MatchKeyOf(old) != MatchKeyOf(line)) matchesHold_ = false;
        step_.Replace(kind, line);
    }

private:
    ChangeStep& step_;
    Catalogue& stock_;
    KindMatcher& matcher_;
    LineWalk walk_;
    // Whether the matches read hold still: every rewrite so far kept its
    // kind's match key.
    bool matchesHold_ = true;
};

} // namespace

void RemoveOldCodes(std::string& line) {
    for (const std::string_view code : OldCodes)
        if (const size_t at = line.find(code); at != std::string::npos) line.erase(at, code.size());
}

EditList::EditList(const std::vector<std::string>& lines) {
    lines_.reserve(lines.size());
    for (const std::string& line : lines)
        lines_.push_back({line, EditLineName(line)});
}

std::vector<std::string> EditList::Lines() const {
    std::vector<std::string> lines;
    lines.reserve(lines_.size());
    for (const EditLine& line : lines_)
        lines.push_back(line.text);
    return lines;
}

Verdict CheckEditList(EditList& list, const Catalogue& stock, EditListUse use) {
    return Check(list.lines_, stock, use, list.matcher_, 1);
}

Verdict AnalyseEditList(EditList& list, const Catalogue& stock, EditListUse use, int32_t boards) {
    // Each line is checked alone first; whether a kind's counts stay in range
    // is known only for the merged totals.
    if (Check(list.lines_, stock, EditListUse::Check, list.matcher_, boards) == VerdictErrors)
        return VerdictErrors;
    Merge(list.lines_, stock, list.matcher_);
    return Check(list.lines_, stock, use, list.matcher_, boards);
}

namespace {

// The price the kind gets from the order's line, in the stock's written form;
// empty to leave it. A kind's price that does not read is taken over.
std::string UpdatedPrice(std::string_view line, std::string_view kindLine, int32_t had,
                         int32_t added, PriceUpdate prices, bool gross) {
    if (prices == PriceUpdate::Keep || added <= 0) return {};
    const std::optional<double> ordered = TryReadFrac(TagValue(line, 'c'));
    if (!ordered || !std::isfinite(*ordered) || *ordered < 0) return {};
    const double price = KindPriceOf(*ordered, gross);
    const std::optional<double> old = TryReadFrac(TagValue(kindLine, 'c'));
    if (prices == PriceUpdate::Last || !old || !std::isfinite(*old)) return WritePrice(price);
    return WritePrice(WeightedPrice(*old, had, price, added));
}

} // namespace

void AddEditList(EditList& list, ChangeStep& step, int32_t boards, PriceUpdate prices, bool gross) {
    const Catalogue& stock = step.Stock();
    Applier applier(list.lines_, step, list.matcher_);
    LineWalk& walk = applier.Walk();
    while (walk.More()) {
        const size_t kind = applier.Kind();
        const std::string& line = walk.Line().text;
        const auto quantity = ForBoards(ReadWhole(TagValue(line, 'i')), boards);
        if (!quantity) OutOfRange(line);
        const std::string_view kindLine = stock[kind];
        const int32_t had =
            ReadingKind(kindLine, kind, [&] { return ReadWhole(TagValue(kindLine, 'i')); });
        const auto onHand = CheckedAdd(*quantity, had);
        if (!onHand) OutOfRange(line);
        const std::string price = UpdatedPrice(line, kindLine, had, *quantity, prices, gross);
        applier.Rewrite(kind, WriteWhole(*onHand), TagValue(kindLine, 'u'), price);
        walk.Drop();
    }
}

void TakeEditList(EditList& list, ChangeStep& step, int32_t boards) {
    const Catalogue& stock = step.Stock();
    Applier applier(list.lines_, step, list.matcher_);
    LineWalk& walk = applier.Walk();
    while (walk.More()) {
        const std::string& line = walk.Line().text;
        if (line.find("<B>") != std::string::npos) {
            walk.Keep();
            continue;
        }
        const size_t kind = applier.Kind();
        const std::string_view kindLine = stock[kind];
        const auto quantity = ForBoards(ReadWhole(TagValue(line, 'i')), boards);
        if (!quantity) OutOfRange(line);
        const auto [hadUsed, had] = ReadingKind(kindLine, kind, [&] {
            return std::pair(ReadWhole(TagValue(kindLine, 'u')),
                             ReadWhole(TagValue(kindLine, 'i')));
        });
        const auto used = CheckedAdd(*quantity, hadUsed);
        const auto onHand = CheckedSub(had, *quantity);
        if (!used || !onHand) OutOfRange(line);
        applier.Rewrite(kind, WriteWhole(*onHand), WriteWhole(*used));
        walk.Drop();
    }
}

} // namespace wm
