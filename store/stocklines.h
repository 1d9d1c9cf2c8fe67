#pragma once
#include "store/kindindex.h"
#include "store/packedlines.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace wm {

// What a large stock derives from its lines (the name index, the search
// text) is built on a thread of its own while the stock is first shown. This
// waits for that thread before anything else touches what it builds or the
// lines; declared first among its owner's members, it does so before the
// others are copied or moved.
class BuildingBeside {
public:
    BuildingBeside() = default;
    ~BuildingBeside() { Wait(); }
    BuildingBeside(const BuildingBeside& other) { other.Wait(); }
    BuildingBeside(BuildingBeside&& other) noexcept { other.Wait(); }
    BuildingBeside& operator=(const BuildingBeside& other) {
        Wait();
        other.Wait();
        return *this;
    }
    BuildingBeside& operator=(BuildingBeside&& other) noexcept {
        Wait();
        other.Wait();
        return *this;
    }

    template <class F> void Start(F&& build) { thread_ = std::thread(std::forward<F>(build)); }
    void Wait() const {
        if (thread_.joinable()) thread_.join();
    }

private:
    mutable std::thread thread_;
};

// The stock while the program runs: one kind line per kind in file order, as
// Windows-1250 bytes exactly as in the file. Every change goes through these
// methods and bumps the version, so caches derived from the lines know when
// they are stale.
class LineList {
public:
    LineList() = default;
    // The index thread works on the lines and the index: it ends first.
    ~LineList() { building_.Wait(); }
    LineList(const LineList&) = default;
    LineList(LineList&&) = default;
    LineList& operator=(const LineList&) = default;
    LineList& operator=(LineList&&) = default;

    // How the names last changed: caches built at names version `from` can
    // follow this one change instead of starting over. Reset stands for any
    // change they cannot follow (the lines cleared, assigned, reordered).
    struct NamesChange {
        enum Kind { Reset, Append, Replace, Remove, Insert };
        uint64_t from = 0;
        uint64_t to = 0;
        Kind kind = Reset;
        size_t index = 0;
    };

    size_t size() const { return lines_.size(); }
    bool empty() const { return lines_.empty(); }
    std::string_view operator[](size_t index) const { return lines_[index]; }
    const PackedLines& packed() const { return lines_; }
    uint64_t version() const { return version_; }
    // Changes with the version except when a line is rewritten with the same
    // name and synonyms (a stock change): caches of names, synonyms and line
    // positions stay valid across such rewrites. They must not keep views into
    // the lines, which a later change may free.
    uint64_t namesVersion() const { return namesVersion_; }
    const NamesChange& lastNamesChange() const { return namesChange_; }
    // Changes with the names version, and also when a rewrite moves a name or
    // synonyms within its line: for caches of where they stand, which follow
    // the changes one by one, oldest first. A few thousand are kept, as many
    // as an edit list's stock changes commonly make.
    uint64_t textsVersion() const { return textsVersion_; }
    const std::vector<NamesChange>& textsChanges() const { return textsChanges_; }
    static constexpr size_t MostTextsChanges = 4096;

    void clear();
    // Empties the list and hands over its lines, without copying them.
    PackedLines release();
    void assign(PackedLines lines);
    void append(std::string_view line);
    // Many lines at the end, or the last count taken off, as one change of
    // names that caches build again: following each would cost more. The
    // name index is built anew as a load builds it.
    void AppendMany(const std::vector<std::string_view>& lines);
    void RemoveLast(size_t count);
    void replace(size_t index, std::string_view line);
    void remove(size_t index);
    void insertFront(std::string_view line);
    // Puts a kind's line back at its place, the lines from there on moving
    // down one: what undoing a deletion needs.
    void insert(size_t index, std::string_view line);
    // Starts building the name index of a large list on a thread of its own,
    // so that it is ready by the first lookup; the list goes on as before.
    void prepareIndex() const;

private:
    friend int FindKindIndex(const LineList& lines, std::string_view name);

    void Touch();
    // After a change too large to follow: a new version, the names reset and
    // the name index built again.
    void Rewritten();
    void NamesChanged(NamesChange::Kind kind, size_t index);
    void TextsChanged(NamesChange::Kind kind, size_t index);

    mutable BuildingBeside building_;
    PackedLines lines_;
    uint64_t version_ = 0;
    uint64_t namesVersion_ = 0;
    NamesChange namesChange_;
    uint64_t textsVersion_ = 0;
    std::vector<NamesChange> textsChanges_;
    // Built at the first lookup, kept in step by every change after it.
    mutable KindNameIndex index_;
};

// The index of the first line whose name, lower-cased, equals the given name
// trimmed and lower-cased; -1 when none does.
int FindKindIndex(const LineList& lines, std::string_view name);

} // namespace wm
