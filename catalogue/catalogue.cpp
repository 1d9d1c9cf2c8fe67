#include "catalogue/catalogue.h"

#include "catalogue/collation.h"
#include "catalogue/kindorder.h"
#include "catalogue/parallel.h"
#include "store/largepages.h"
#include "store/numbers.h"
#include "store/tagged.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace wm {
namespace {

// A stock this large gets its search text built beside the work of showing
// it: at a million kinds it takes a third of a second.
constexpr size_t SearchBesideFrom = 100000;

// Reading every line's values is shared out among the cores from this many
// lines a core.
constexpr size_t LinesPerThread = 50000;

// Lines per block of the kept folds of the values: a change refolds at most
// the rest of the stock from its block, a short sequential pass.
constexpr size_t FoldBlock = 1024;

// Totals of a hand-edited file may exceed 32 bits; they wrap as two's
// complement rather than overflow, whatever order they are added in.
int32_t WrappingAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

int32_t WrappingSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// A quantity of a few plain digits reads as a fraction exactly as the whole
// number it is; only other forms need the fraction's own reading, which is
// most of the cost of reading a line's values.
std::optional<double> FracOfWhole(std::string_view text, std::optional<int32_t> whole) {
    if (whole && !text.empty() && text.size() <= 9 &&
        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return static_cast<double>(*whole);
    return TryReadFrac(text);
}

// Moves the positions in the order from `from` on by one place, down for a
// kind put in before them, up for one taken out: one pass over the ranks.
void ShiftRanks(std::vector<uint32_t>& rank, uint32_t from, bool down) {
    if (down) {
        for (uint32_t& r : rank)
            r += r >= from ? 1 : 0;
    } else {
        for (uint32_t& r : rank)
            r -= r > from ? 1 : 0;
    }
}

// Follows one change of names by moving one entry, instead of sorting again:
// adding a kind to a large stock then costs a few comparisons and a pass
// over the order. The ranks, when kept, follow the same move.
bool FollowChange(std::vector<uint32_t>& order, std::vector<uint32_t>* rank, const LineList& lines,
                  const LineList::NamesChange& change) {
    const KindCollation& collation = KindCollation::Instance();
    const auto index = static_cast<uint32_t>(change.index);
    const auto place = [&] {
        const std::string_view name = TagValue(lines[index], 'n');
        // Equal names stand by line index, as the full sort leaves them.
        const auto at = std::partition_point(order.begin(), order.end(), [&](uint32_t k) {
            const int c = collation.Compare(TagValue(lines[k], 'n'), name);
            return c < 0 || (c == 0 && k < index);
        });
        const auto position = static_cast<uint32_t>(at - order.begin());
        order.insert(at, index);
        if (!rank) return;
        ShiftRanks(*rank, position, true);
        if (rank->size() < order.size()) rank->resize(order.size());
        (*rank)[index] = position;
    };
    const auto drop = [&] {
        const auto at =
            rank ? order.begin() + (*rank)[index] : std::find(order.begin(), order.end(), index);
        const auto position = static_cast<uint32_t>(at - order.begin());
        order.erase(at);
        if (rank) ShiftRanks(*rank, position, false);
    };
    switch (change.kind) {
    case LineList::NamesChange::Append:
        if (order.size() + 1 != lines.size()) return false;
        place();
        return true;
    case LineList::NamesChange::Replace:
        if (order.size() != lines.size()) return false;
        drop();
        place();
        return true;
    case LineList::NamesChange::Remove:
        if (order.size() != lines.size() + 1) return false;
        drop();
        for (uint32_t& k : order)
            if (k > index) --k;
        if (rank) rank->erase(rank->begin() + index);
        return true;
    case LineList::NamesChange::Insert:
        if (order.size() + 1 != lines.size()) return false;
        for (uint32_t& k : order)
            if (k >= index) ++k;
        if (rank) rank->insert(rank->begin() + static_cast<std::ptrdiff_t>(index), 0);
        place();
        return true;
    case LineList::NamesChange::Reset:
        break;
    }
    return false;
}

// Brings an index of the kinds' texts (the search text, the values) up to
// the lines by the one change given; false when the change is not one it
// follows.
template <class Index>
bool FollowChangeOf(Index& index, const LineList& lines, const LineList::NamesChange& change) {
    const size_t count = index.Count();
    if (change.kind == LineList::NamesChange::Append && count + 1 == lines.size())
        index.Append(lines[change.index]);
    else if (change.kind == LineList::NamesChange::Replace && count == lines.size())
        index.Replace(change.index, lines[change.index]);
    else if (change.kind == LineList::NamesChange::Remove && count == lines.size() + 1)
        index.Remove(change.index);
    else if (change.kind == LineList::NamesChange::Insert && count + 1 == lines.size())
        index.Insert(change.index, lines[change.index]);
    else
        return false;
    return true;
}

// The same by all changes of the texts since the index's version.
template <class Index>
bool FollowTextsChanges(Index& index, const LineList& lines, uint64_t version) {
    const std::vector<LineList::NamesChange>& changes = lines.textsChanges();
    const auto first = std::find_if(changes.begin(), changes.end(),
                                    [&](const auto& change) { return change.from == version; });
    if (first == changes.end()) return false;
    if (changes.end() - first == 1) return FollowChangeOf(index, lines, *first);
    // Several: rewrites only, each read from the line as it is now, which is
    // the line at its index when no kind was added or deleted between.
    for (auto change = first; change != changes.end(); ++change)
        if (change->kind != LineList::NamesChange::Replace || change->index >= lines.size())
            return false;
    if (index.Count() != lines.size()) return false;
    for (auto change = first; change != changes.end(); ++change)
        index.Replace(change->index, lines[change->index]);
    return true;
}

} // namespace

// ---- Changes -----------------------------------------------------------------

void Catalogue::clear() {
    WaitForSearch();
    lines_.clear();
    Follow();
}

PackedLines Catalogue::release() {
    WaitForSearch();
    PackedLines lines = lines_.release();
    Follow();
    return lines;
}

void Catalogue::assign(PackedLines lines) {
    WaitForSearch();
    lines_.assign(std::move(lines));
    Follow();
}

void Catalogue::insertFront(std::string_view line) {
    WaitForSearch();
    lines_.insertFront(line);
    Follow();
}

void Catalogue::append(std::string_view line) {
    WaitForSearch();
    const bool inStep = valuesVersion_ == lines_.version();
    const LineValues values = inStep ? ReadValues(line) : LineValues{};
    lines_.append(line);
    if (inStep) {
        CountIn(values, true);
        valueAvailable_.push_back(values.valueAvailable);
        valueUsed_.push_back(values.valueUsed);
        valuesVersion_ = lines_.version();
        Unfold(lines_.size() - 1);
    }
    Follow();
}

bool Catalogue::Bulk(size_t count) const {
    // Each line followed moves the order by a pass over it; past a few
    // dozen lines and a sixteenth of the stock, one sort is cheaper.
    return count >= 64 && count * 16 >= lines_.size();
}

Catalogue::Built Catalogue::BeforeBulk() {
    WaitForSearch();
    return {valuesVersion_ == lines_.version(), orderBuilt_, rankBuilt_,
            searchBuilt_ || valuesBuilt_};
}

void Catalogue::Rebuild(const Built& built) {
    Follow();
    if (built.ranks)
        Ranks();
    else if (built.order)
        Order();
    if (built.search) prepareSearch();
}

void Catalogue::AppendMany(const std::vector<std::string_view>& lines) {
    if (!Bulk(lines.size())) {
        for (const std::string_view line : lines)
            append(line);
        return;
    }
    const Built built = BeforeBulk();
    lines_.AppendMany(lines);
    if (built.values) RebuildValues();
    Rebuild(built);
}

void Catalogue::RemoveLast(size_t count) {
    if (!Bulk(count)) {
        for (size_t k = 0; k < count; ++k)
            remove(lines_.size() - 1);
        return;
    }
    const Built built = BeforeBulk();
    const size_t kept = lines_.size() - count;
    if (built.values) {
        for (size_t k = kept; k < lines_.size(); ++k)
            CountIn(ReadValues(lines_[k]), false);
        valueAvailable_.resize(kept);
        valueUsed_.resize(kept);
    }
    lines_.RemoveLast(count);
    if (built.values) {
        valuesVersion_ = lines_.version();
        Unfold(kept);
    }
    Rebuild(built);
}

void Catalogue::replace(size_t index, std::string_view line) {
    WaitForSearch();
    const bool inStep = valuesVersion_ == lines_.version();
    const std::string_view old = lines_.packed().at(index);
    if (inStep) CountIn(ReadValues(old), false);
    const LineValues values = inStep ? ReadValues(line) : LineValues{};
    lines_.replace(index, line);
    if (inStep) {
        CountIn(values, true);
        valueAvailable_[index] = values.valueAvailable;
        valueUsed_[index] = values.valueUsed;
        valuesVersion_ = lines_.version();
        Unfold(index);
    }
    Follow();
}

void Catalogue::remove(size_t index) {
    WaitForSearch();
    const bool inStep = valuesVersion_ == lines_.version();
    const std::string_view old = lines_.packed().at(index);
    if (inStep) CountIn(ReadValues(old), false);
    lines_.remove(index);
    if (inStep) {
        const auto at = static_cast<std::ptrdiff_t>(index);
        valueAvailable_.erase(valueAvailable_.begin() + at);
        valueUsed_.erase(valueUsed_.begin() + at);
        valuesVersion_ = lines_.version();
        Unfold(index);
    }
    Follow();
}

void Catalogue::insert(size_t index, std::string_view line) {
    WaitForSearch();
    const bool inStep = valuesVersion_ == lines_.version();
    const LineValues values = inStep ? ReadValues(line) : LineValues{};
    lines_.insert(index, line);
    if (inStep) {
        CountIn(values, true);
        const auto at = static_cast<std::ptrdiff_t>(index);
        valueAvailable_.insert(valueAvailable_.begin() + at, values.valueAvailable);
        valueUsed_.insert(valueUsed_.begin() + at, values.valueUsed);
        valuesVersion_ = lines_.version();
        Unfold(index);
    }
    Follow();
}

void Catalogue::Follow() {
    FollowOrder();
    FollowSearch();
    FollowValues();
    // Anything the values could not follow is read again at the next refresh;
    // until then they hold no memory.
    if (valuesVersion_ != lines_.version() && !valueAvailable_.empty()) {
        valueAvailable_ = {};
        valueUsed_ = {};
        folded_ = {};
        foldedBlocks_ = 0;
    }
}

// ---- Order and search --------------------------------------------------------

bool Catalogue::FollowOrder() {
    if (!orderBuilt_) return false;
    if (orderVersion_ == lines_.namesVersion() && order_.size() == lines_.size()) return true;
    const LineList::NamesChange& change = lines_.lastNamesChange();
    if (orderVersion_ == change.from && lines_.namesVersion() == change.to &&
        FollowChange(order_, rankBuilt_ ? &rank_ : nullptr, lines_, change)) {
        orderVersion_ = change.to;
        return true;
    }
    orderBuilt_ = false;
    order_ = {};
    rankBuilt_ = false;
    rank_ = {};
    return false;
}

const std::vector<uint32_t>& Catalogue::Order() {
    if (!FollowOrder()) {
        order_ = KindListOrder(lines_);
        orderBuilt_ = true;
        orderVersion_ = lines_.namesVersion();
    }
    return order_;
}

const std::vector<uint32_t>& Catalogue::Ranks() {
    const std::vector<uint32_t>& order = Order();
    if (!rankBuilt_) {
        rank_.assign(order.size(), 0);
        for (size_t i = 0; i < order.size(); ++i)
            rank_[order[i]] = static_cast<uint32_t>(i);
        rankBuilt_ = true;
    }
    return rank_;
}

uint64_t Catalogue::SearchFollows() const {
    // A search in place knows where the texts stand in their lines: a stock
    // change that moves them is one it follows.
    return search_.InPlace() ? lines_.textsVersion() : lines_.namesVersion();
}

bool Catalogue::FollowSearch() {
    if (!searchBuilt_) return false;
    const uint64_t now = SearchFollows();
    if (searchVersion_ == now && search_.Count() == lines_.size()) return true;
    if (search_.InPlace() ? FollowTexts() : FollowOne(lines_.lastNamesChange())) {
        searchVersion_ = now;
        return true;
    }
    searchBuilt_ = false;
    search_.Clear();
    return false;
}

bool Catalogue::FollowOne(const LineList::NamesChange& change) {
    return searchVersion_ == change.from && SearchFollows() == change.to &&
           FollowChangeOf(search_, lines_, change);
}

bool Catalogue::FollowTexts() {
    return FollowTextsChanges(search_, lines_, searchVersion_);
}

bool Catalogue::FollowValues() {
    if (!valuesBuilt_) return false;
    const uint64_t now = lines_.textsVersion();
    if (valueIndexVersion_ == now && values_.Count() == lines_.size()) return true;
    if (FollowTextsChanges(values_, lines_, valueIndexVersion_)) {
        valueIndexVersion_ = now;
        return true;
    }
    valuesBuilt_ = false;
    values_.Clear();
    return false;
}

const ValueIndex& Catalogue::Values() {
    WaitForSearch();
    valuesWanted_ = true;
    if (!FollowValues()) {
        values_.Build(lines_.packed());
        valuesBuilt_ = true;
        valueIndexVersion_ = lines_.textsVersion();
    }
    return values_;
}

void Catalogue::prepareSearch() {
    WaitForSearch();
    if (lines_.size() < SearchBesideFrom) return;
    const bool text = !searchBuilt_ || !FollowSearch();
    const bool values = valuesWanted_ && (!valuesBuilt_ || !FollowValues());
    if (!text && !values) return;
    // Every change waits for the thread, so until it ends the lines are only
    // read; what it builds follows the names as they are now.
    besideBuilt_ = false;
    valuesBesideBuilt_ = false;
    searchBuilding_.Start([this, text, values] {
        try {
            if (text) builtBeside_.Build(lines_);
            besideBuilt_ = text;
            if (values) valuesBeside_.Build(lines_.packed());
            valuesBesideBuilt_ = values;
        } catch (...) {
            // Built again at the first search.
            besideBuilt_ = false;
            builtBeside_.Clear();
            valuesBesideBuilt_ = false;
            valuesBeside_.Clear();
        }
    });
}

void Catalogue::WaitForSearch() {
    searchBuilding_.Wait();
    if (valuesBesideBuilt_) {
        valuesBesideBuilt_ = false;
        values_ = std::move(valuesBeside_);
        valuesBeside_ = ValueIndex();
        valuesBuilt_ = true;
        valueIndexVersion_ = lines_.textsVersion();
    }
    if (!besideBuilt_) return;
    besideBuilt_ = false;
    search_ = std::move(builtBeside_);
    builtBeside_ = SearchText();
    searchBuilt_ = true;
    searchVersion_ = SearchFollows();
}

const SearchText& Catalogue::Search() {
    WaitForSearch();
    if (!FollowSearch()) {
        search_.Build(lines_);
        searchBuilt_ = true;
        searchVersion_ = SearchFollows();
    }
    return search_;
}

std::string_view Catalogue::Name(size_t index) const {
    return index < lines_.size() ? TagValue(lines_[index], 'n') : std::string_view();
}

// ---- Totals ------------------------------------------------------------------

Catalogue::LineValues Catalogue::ReadValues(std::string_view line) {
    // The reads of CollectKindList, which throws where one of these finds
    // nothing.
    std::string_view texts[4];
    TagValues(line, "iucm", texts);
    const std::string_view onHandText = texts[0];
    const std::string_view usedText = texts[1];
    const MinimumState minimum = MinimumOf(onHandText, texts[3]);
    const auto onHand = TryReadWhole(onHandText);
    const auto used = TryReadWhole(usedText);
    const auto price = TryReadFrac(texts[2]);
    const auto onHandFrac = FracOfWhole(onHandText, onHand);
    const auto usedFrac = FracOfWhole(usedText, used);
    if (!onHand || !used || !price || !onHandFrac || !usedFrac) {
        LineValues unread;
        unread.minimum = minimum;
        return unread;
    }
    return {true, *onHand, *used, *onHandFrac * *price, *usedFrac * *price, minimum};
}

void Catalogue::CountIn(const LineValues& values, bool in) {
    const int32_t step = in ? 1 : -1;
    withMinimum_ += values.minimum.hasMinimum ? step : 0;
    belowMinimum_ += values.minimum.below ? step : 0;
    if (!values.readable) {
        unreadable_ = in ? unreadable_ + 1 : unreadable_ - 1;
        return;
    }
    const auto add = in ? WrappingAdd : WrappingSub;
    totalAvailable_ = add(totalAvailable_, values.onHand);
    totalUsed_ = add(totalUsed_, values.used);
}

void Catalogue::Unfold(size_t index) {
    // The folds before blocks up to the one holding the line stay.
    foldedBlocks_ = std::min(foldedBlocks_, index / FoldBlock + 1);
    foldStale_ = true;
}

void Catalogue::RebuildValues() {
    const size_t count = lines_.size();
    // Every value is written below, each by the part that reads its line.
    valueAvailable_.clear();
    ReserveInLargePages(valueAvailable_, count);
    valueAvailable_.resize(count);
    valueUsed_.clear();
    ReserveInLargePages(valueUsed_, count);
    valueUsed_.resize(count);
    // Each part reads its own lines and sums its own quantities; the wrapping
    // sums come out the same in any order.
    struct Sums {
        int32_t available = 0;
        int32_t used = 0;
        size_t unreadable = 0;
        int32_t withMinimum = 0;
        int32_t belowMinimum = 0;
    };
    const size_t parts = PartsFor(count, LinesPerThread);
    std::vector<Sums> sums(parts);
    RunParts(parts, [&](size_t part) {
        // Summed here and stored once: the parts' sums share a cache line,
        // which two cores writing at every line would pass to and fro.
        Sums sum;
        const size_t end = count * (part + 1) / parts;
        for (size_t i = count * part / parts; i < end; ++i) {
            const LineValues values = ReadValues(lines_[i]);
            sum.withMinimum += values.minimum.hasMinimum ? 1 : 0;
            sum.belowMinimum += values.minimum.below ? 1 : 0;
            if (values.readable) {
                sum.available = WrappingAdd(sum.available, values.onHand);
                sum.used = WrappingAdd(sum.used, values.used);
            } else {
                ++sum.unreadable;
            }
            valueAvailable_[i] = values.valueAvailable;
            valueUsed_[i] = values.valueUsed;
        }
        sums[part] = sum;
    });
    totalAvailable_ = 0;
    totalUsed_ = 0;
    unreadable_ = 0;
    withMinimum_ = 0;
    belowMinimum_ = 0;
    for (const Sums& sum : sums) {
        totalAvailable_ = WrappingAdd(totalAvailable_, sum.available);
        totalUsed_ = WrappingAdd(totalUsed_, sum.used);
        unreadable_ += sum.unreadable;
        withMinimum_ += sum.withMinimum;
        belowMinimum_ += sum.belowMinimum;
    }
    valuesVersion_ = lines_.version();
    foldedBlocks_ = 0;
    foldStale_ = true;
}

void Catalogue::FoldValues() {
    if (!foldStale_) return;
    const size_t count = valueAvailable_.size();
    const size_t blocks = (count + FoldBlock - 1) / FoldBlock;
    folded_.resize(blocks);
    foldedBlocks_ = std::min(foldedBlocks_, blocks);
    // Added one by one in line order, from zero, as one pass over the file.
    size_t block = foldedBlocks_ == 0 ? 0 : foldedBlocks_ - 1;
    auto [available, used] = block == 0 ? std::pair<double, double>() : folded_[block];
    for (size_t i = block * FoldBlock; i < count; ++i) {
        if (i % FoldBlock == 0) folded_[i / FoldBlock] = {available, used};
        available += valueAvailable_[i];
        used += valueUsed_[i];
    }
    foldedBlocks_ = blocks;
    sumAvailable_ = available;
    sumUsed_ = used;
    foldStale_ = false;
}

bool Catalogue::TotalsFollow() {
    if (valuesVersion_ != lines_.version()) RebuildValues();
    if (unreadable_ > 0) return false;
    FoldValues();
    shown_.KindCount = static_cast<int32_t>(lines_.size());
    shown_.TotalAvailable = totalAvailable_;
    shown_.TotalUsed = totalUsed_;
    shown_.ValueAvailable = sumAvailable_;
    shown_.ValueUsed = sumUsed_;
    shown_.withMinimum = withMinimum_;
    shown_.belowMinimum = belowMinimum_;
    return true;
}

const KindTotals& Catalogue::Totals() {
    TotalsFollow();
    return shown_;
}

void Catalogue::Refresh(std::vector<std::string_view>& readSoFar) {
    readSoFar.clear();
    // Where the reading stops and what it has summed by then is the literal
    // pass's to say; only a hand-edited file gets there.
    if (!TotalsFollow()) CollectKindList(lines_, shown_, readSoFar);
}

} // namespace wm
