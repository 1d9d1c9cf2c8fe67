#pragma once
#include "catalogue/kindlist.h"
#include "catalogue/searchtext.h"
#include "catalogue/valueindex.h"
#include "store/stocklines.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wm {

// An allocator whose new elements are left unwritten until their owner
// writes them. A vector of a million values read by several threads then has
// its pages faulted in by those threads as they write, not first on one core
// by zeros that are overwritten at once.
template <class T> struct UnwrittenAllocator : std::allocator<T> {
    template <class U> struct rebind { using other = UnwrittenAllocator<U>; };
    UnwrittenAllocator() = default;
    template <class U> UnwrittenAllocator(const UnwrittenAllocator<U>&) noexcept {}
    template <class U> void construct(U* at) noexcept { ::new (static_cast<void*>(at)) U; }
    template <class U, class... Args> void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};

// The stock while the program runs, with what the kind list, the search and
// the details derive from it: the kind order, the search text and the totals.
// Each change made through the catalogue moves them by what it changed, so
// adding or taking a kind costs what that kind costs, not what the stock
// does.
class Catalogue {
public:
    Catalogue() = default;
    // The search text's thread reads the lines: it ends first.
    ~Catalogue() { searchBuilding_.Wait(); }
    // Copying a million kinds by mistake would go unnoticed; moving is cheap.
    Catalogue(const Catalogue&) = delete;
    Catalogue& operator=(const Catalogue&) = delete;
    Catalogue(Catalogue&&) = default;
    Catalogue& operator=(Catalogue&&) = default;

    size_t size() const { return lines_.size(); }
    bool empty() const { return lines_.empty(); }
    std::string_view operator[](size_t index) const { return lines_[index]; }
    // The lines as the file holds them, one block of bytes.
    const PackedLines& packed() const { return lines_.packed(); }
    uint64_t version() const { return lines_.version(); }
    // Starts building the name index beside the work that follows a load.
    void prepareIndex() const { lines_.prepareIndex(); }
    // Starts building the search text of a large stock on a thread of its
    // own once it is shown, so that the first keystroke finds it ready. Every
    // change and Search() wait for the thread.
    void prepareSearch();

    void clear();
    // Empties the catalogue and hands over its lines, without copying them.
    PackedLines release();
    void assign(PackedLines lines);
    void append(std::string_view line);
    // Many lines at the end, or the last count taken off: a share of the
    // stock this large has what derives from the names built again once, as
    // a load builds it, instead of moved line by line; fewer go one by one.
    void AppendMany(const std::vector<std::string_view>& lines);
    void RemoveLast(size_t count);
    void replace(size_t index, std::string_view line);
    void remove(size_t index);
    void insertFront(std::string_view line);
    // Puts a line back at index, as undoing a deletion does: it costs what
    // the deletion cost.
    void insert(size_t index, std::string_view line);

    // The lines for logic that works on them. A change made through them is
    // seen by the version: the order and the search follow one change of
    // names, anything more is derived again when next asked for, and the
    // totals are then read again from every line.
    const LineList& lineList() const { return lines_; }
    LineList& lineList() {
        WaitForSearch();
        return lines_;
    }

    // The indices of the lines in the order in which the kind list shows
    // them: the collation of the user's language, equal names by index.
    const std::vector<uint32_t>& Order();
    // For each line, its position in Order(), kept in step with it once
    // asked for: a search that finds few kinds puts them in list order by
    // sorting only them.
    const std::vector<uint32_t>& Ranks();
    // The lower-cased names and synonyms that a search scans.
    const SearchText& Search();
    // The values the names and synonyms hold, built at the first call and
    // from then on also beside the search text of a large stock, kept in
    // step by every change. WantValues() asks for them before the first.
    const ValueIndex& Values();
    void WantValues() { valuesWanted_ = true; }
    // A kind's name as stored; empty for an index past the lines, which a
    // list still showing an emptied stock may ask for.
    std::string_view Name(size_t index) const;

    // The totals of the lines as they are now, as CollectKindList gives them:
    // a stock change shows in them at once. Changes made through the
    // catalogue are followed as they happen; after others the lines are read
    // again. While some line's values do not read there are no such totals:
    // they stay the partial sums of the last Refresh, which reported it.
    const KindTotals& Totals();
    // Brings the totals up to the lines, as CollectKindList does over them.
    // At a value that does not read it throws ConversionError as
    // CollectKindList does, with the same partial totals, and leaves in
    // readSoFar the names it collected (views into the lines).
    void Refresh(std::vector<std::string_view>& readSoFar);

private:
    // What one line adds to the totals; unreadable when a value does not read.
    struct LineValues {
        bool readable = false;
        int32_t onHand = 0;
        int32_t used = 0;
        double valueAvailable = 0;
        double valueUsed = 0;
        // Read whether or not the rest reads.
        MinimumState minimum;
    };
    static LineValues ReadValues(std::string_view line);

    // After each change: the derived data follow it, or are dropped to be
    // derived again when next asked for. True when they are current.
    void Follow();
    // Whether count lines added or taken off go as one change.
    bool Bulk(size_t count) const;
    // What was built before such a change: the totals in step with the
    // lines, the order, the ranks, the search text or the values.
    struct Built {
        bool values = false;
        bool order = false;
        bool ranks = false;
        bool search = false;
    };
    Built BeforeBulk();
    // After one such change: what was built from the names is built again.
    void Rebuild(const Built& built);
    bool FollowOrder();
    bool FollowSearch();
    // The version of the lines the search text follows.
    uint64_t SearchFollows() const;
    // The search text brought up to the lines by the one change given, of
    // names or of where texts stand, or by all changes of where texts stand
    // since it was built; false when it cannot.
    bool FollowOne(const LineList::NamesChange& change);
    bool FollowTexts();
    bool FollowValues();
    void CountIn(const LineValues& values, bool in);
    // The line at index and all after it are to be folded again.
    void Unfold(size_t index);
    void RebuildValues();
    void FoldValues();
    // Brings the totals up to the lines; false, leaving them, while some
    // line's values do not read.
    bool TotalsFollow();
    // Waits for the search text's thread and takes what it built.
    void WaitForSearch();

    // First: a move waits for the thread before the lines move.
    BuildingBeside searchBuilding_;
    LineList lines_;

    std::vector<uint32_t> order_;
    bool orderBuilt_ = false;
    uint64_t orderVersion_ = 0; // the names version order_ follows
    std::vector<uint32_t> rank_;
    bool rankBuilt_ = false;
    SearchText search_;
    bool searchBuilt_ = false;
    uint64_t searchVersion_ = 0; // the version SearchFollows() gave
    // What the thread builds, and whether it is there to be taken.
    SearchText builtBeside_;
    bool besideBuilt_ = false;
    ValueIndex values_;
    bool valuesBuilt_ = false;
    bool valuesWanted_ = false;
    uint64_t valueIndexVersion_ = 0; // the texts version values_ follows
    ValueIndex valuesBeside_;
    bool valuesBesideBuilt_ = false;

    // Per line, its products of quantity and price: the sums of values are
    // folded in line order, so that a rounding falls exactly as in one pass
    // over the file, and a change refolds from its own block onwards.
    std::vector<double, UnwrittenAllocator<double>> valueAvailable_;
    std::vector<double, UnwrittenAllocator<double>> valueUsed_;
    // The fold before each block of lines, the first foldedBlocks_ of them
    // current, and the whole fold.
    std::vector<std::pair<double, double>> folded_;
    size_t foldedBlocks_ = 0;
    bool foldStale_ = true;
    double sumAvailable_ = 0;
    double sumUsed_ = 0;
    // The wrapping sums of the readable lines' quantities; their order does
    // not matter.
    int32_t totalAvailable_ = 0;
    int32_t totalUsed_ = 0;
    size_t unreadable_ = 0;
    // The kinds with a minimum and those below it, of all lines.
    int32_t withMinimum_ = 0;
    int32_t belowMinimum_ = 0;
    // The version of the lines that the values above follow.
    uint64_t valuesVersion_ = 0;
    // The totals last given: the lines' own, or the partial sums of a refresh
    // stopped by a value that does not read.
    KindTotals shown_;
};

// The index of the first line whose name, lower-cased, equals the given name
// trimmed and lower-cased; -1 when none does.
inline int FindKindIndex(const Catalogue& catalogue, std::string_view name) {
    return FindKindIndex(catalogue.lineList(), name);
}

} // namespace wm
