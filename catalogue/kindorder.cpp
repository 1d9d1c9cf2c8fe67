#include "catalogue/kindorder.h"

#include "catalogue/collation.h"
#include "catalogue/parallel.h"
#include "store/codepage.h"
#include "store/largepages.h"
#include "store/tagged.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace wm {
namespace {

// A name's sort key and where the sort has got to in it: the 8 key bytes
// from the sort's depth on, zeros past the key's end, as a number that orders
// as the bytes do. The sort reads the key itself only when it moves 8 bytes
// further, so most of its work stays within this array. Sixteen bytes, not a
// pointer's twenty-four: the entries are the largest part of what a sort of a
// million names holds for a moment.
struct KeyEntry {
    uint64_t prefix;
    // Where the key's bytes from the ninth on lie in its part's buffer.
    uint32_t tail;
    uint32_t index;
};
static_assert(sizeof(KeyEntry) == 16);

// The keys of a sort, made in parts of consecutive names, each part's in a
// buffer of its own. A key's first 8 bytes are in its entry's first prefix
// and are not kept: only the bytes after them, which the sort reads once
// names are alike that far. A key of 8 bytes or fewer (its zero included)
// keeps nothing.
class KeyTails {
public:
    explicit KeyTails(size_t parts) : buffers_(parts), starts_(parts + 1) {}
    std::string& Buffer(size_t part) { return buffers_[part].value; }
    void SetStart(size_t part, size_t index) { starts_[part] = static_cast<uint32_t>(index); }
    // Once every part has made its keys.
    void Done() {
        bases_.clear();
        for (const auto& buffer : buffers_)
            bases_.push_back(reinterpret_cast<const uint8_t*>(buffer.value.data()));
    }
    // The key's bytes from the ninth on.
    const uint8_t* operator()(const KeyEntry& entry) const {
        size_t part = 0;
        while (part + 1 < bases_.size() && entry.index >= starts_[part + 1])
            ++part;
        return bases_[part] + entry.tail;
    }
    void Free() { std::vector<PartResult<std::string>>().swap(buffers_); }

private:
    std::vector<PartResult<std::string>> buffers_;
    std::vector<uint32_t> starts_;
    std::vector<const uint8_t*> bases_;
};

// The 8 bytes of the key from at on; a zero byte ends the key.
uint64_t PrefixAt(const uint8_t* at) {
    uint64_t prefix = 0;
    int k = 0;
    for (; k < 8 && at[k] != 0; ++k)
        prefix = (prefix << 8) | at[k];
    // A key ended at once is all zeros; a shift by the full 64 bits is undefined.
    return k == 0 ? 0 : prefix << (8 * (8 - k));
}

// Keys as bytes, then line index: the order of a stable sort by keys.
bool KeyLess(const KeyEntry& a, const KeyEntry& b, size_t depth, const KeyTails& tails) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    // A key holds no zero but its last byte, so a zero in the prefix ends it.
    if ((a.prefix & 0xFF) != 0) {
        const int c = std::strcmp(reinterpret_cast<const char*>(tails(a) + depth),
                                  reinterpret_cast<const char*>(tails(b) + depth));
        if (c != 0) return c < 0;
    }
    return a.index < b.index;
}

// Whether two entries alike before depth have the same key.
bool SameKey(const KeyEntry& a, const KeyEntry& b, size_t depth, const KeyTails& tails) {
    return a.prefix == b.prefix &&
           ((a.prefix & 0xFF) == 0 ||
            std::strcmp(reinterpret_cast<const char*>(tails(a) + depth),
                        reinterpret_cast<const char*>(tails(b) + depth)) == 0);
}

// Runs of entries with equal keys, found by the sort: [first, first + count).
using Ties = std::vector<std::pair<KeyEntry*, size_t>>;

// Entries with equal keys, put in the order of their indices. The
// distribution below moves entries in place, which keeps no order among
// equals; equal keys are few, so they are ordered afterwards.
void AddTies(KeyEntry* first, size_t count, Ties& ties) {
    std::sort(first, first + count,
              [](const KeyEntry& a, const KeyEntry& b) { return a.index < b.index; });
    ties.emplace_back(first, count);
}

// Below this many entries comparisons beat another pass of distribution.
constexpr size_t SmallRange = 48;

// Most significant byte first: the entries, all alike in the key bytes before
// depth + byte, are distributed by that byte in place, each moved straight to
// its group; each group of one byte then goes on alone. Runs of equal keys
// are added to ties. With a helper thread, the first distribution's groups are
// shared out between it and this thread.
void RadixSort(KeyEntry* entries, size_t count, size_t depth, int byte, const KeyTails& tails,
               Ties& ties, bool helper = false) {
    for (;;) {
        if (count < SmallRange) {
            std::sort(entries, entries + count,
                      [depth, &tails](const KeyEntry& a, const KeyEntry& b) {
                          return KeyLess(a, b, depth, tails);
                      });
            for (size_t first = 0, next = 1; next <= count; ++next) {
                if (next < count && SameKey(entries[first], entries[next], depth, tails)) continue;
                if (next - first > 1) ties.emplace_back(entries + first, next - first);
                first = next;
            }
            return;
        }
        if (byte == 8) {
            depth += 8;
            byte = 0;
            // The keys lie in line order, the entries in key order: each read
            // is a miss of the cache, so those a few entries on are fetched
            // ahead to overlap them. The tails begin at the key's ninth byte.
            constexpr size_t ahead = 16;
            for (size_t i = 0; i < count; ++i) {
#if defined(__GNUC__) || defined(__clang__)
                if (i + ahead < count) __builtin_prefetch(tails(entries[i + ahead]) + depth - 8);
#endif
                entries[i].prefix = PrefixAt(tails(entries[i]) + depth - 8);
            }
        }
        // Names alike in their first letters share many key bytes: one pass
        // finds the first byte in which any entry differs, instead of a pass
        // of counting for each shared byte.
        uint64_t differ = 0;
        for (size_t i = 1; i < count; ++i)
            differ |= entries[i].prefix ^ entries[0].prefix;
        differ &= ~uint64_t{0} >> (8 * byte);
        if (differ == 0) {
            // All alike to the prefix's end: a zero there means all ended.
            if ((entries[0].prefix & 0xFF) == 0) {
                AddTies(entries, count, ties);
                return;
            }
            byte = 8;
            continue;
        }
        byte = std::countl_zero(differ) / 8;
        const int shift = 56 - 8 * byte;
        const auto group = [shift](const KeyEntry& entry) {
            return static_cast<size_t>((entry.prefix >> shift) & 0xFF);
        };
        size_t counts[256] = {};
        for (size_t i = 0; i < count; ++i)
            ++counts[group(entries[i])];
        size_t starts[257];
        size_t sum = 0;
        for (int c = 0; c < 256; ++c) {
            starts[c] = sum;
            sum += counts[c];
        }
        starts[256] = sum;
        // Each entry not yet in its group's place is swapped into it, and
        // the one it displaces goes on to its own: no second array.
        size_t next[256];
        std::copy(starts, starts + 256, next);
        for (size_t c = 0; c < 256; ++c) {
            while (next[c] < starts[c + 1]) {
                KeyEntry moving = entries[next[c]];
                for (size_t g = group(moving); g != c; g = group(moving))
                    std::swap(moving, entries[next[g]++]);
                entries[next[c]++] = moving;
            }
        }
        const auto sortGroups = [&](int from, int to, Ties& into) {
            for (int c = from; c < to; ++c)
                if (counts[c] > 1)
                    RadixSort(entries + starts[c], counts[c], depth, byte + 1, tails, into);
        };
        // Group 0 holds keys that ended: all equal.
        if (counts[0] > 1) AddTies(entries, counts[0], ties);
        int half = 1;
        if (helper)
            while (half < 256 && starts[half + 1] <= count / 2)
                ++half;
        if (!helper || half >= 255) {
            sortGroups(1, 256, ties);
            return;
        }
        Ties helperTies;
        RunParts(2, [&](size_t part) {
            part == 0 ? sortGroups(1, half, ties) : sortGroups(half, 256, helperTies);
        });
        ties.insert(ties.end(), helperTies.begin(), helperTies.end());
        return;
    }
}

// The names a sort reads: from a list of them, or from the lines' name
// fields as the sort comes to them, so that a million lines need no list of
// names beside them. Bound(i) is at least the length of name i.
struct NameList {
    const std::vector<std::string_view>& names;
    size_t size() const { return names.size(); }
    std::string_view operator[](size_t i) const { return names[i]; }
    size_t Bound(size_t i) const { return names[i].size(); }
};

struct LineNames {
    const PackedLines& lines;
    size_t size() const { return lines.size(); }
    std::string_view operator[](size_t i) const { return TagValue(lines[i], 'n'); }
    size_t Bound(size_t i) const { return lines[i].size(); }
};

// The keys of names [begin, end), one after another in one buffer instead of
// an allocation each: each key's first 8 bytes go into its entry, the rest
// into the buffer.
template <class Names>
void MakeKeys(const KindCollation& collation, bool byTable, const Names& names, size_t begin,
              size_t end, std::string& keys, KeyEntry* entries) {
    KindCollation::KeyMaker maker(collation, byTable);
    // Keys of the table are about as long as their names; room for them, and
    // for the longest name's widest key, keeps the buffer from moving. Pages
    // of memory are costly to fault in, and a buffer that grows faults twice;
    // room never written to costs none.
    size_t bytes = 0;
    size_t longest = 0;
    for (size_t i = begin; i < end; ++i) {
        bytes += names.Bound(i) + 1;
        longest = std::max(longest, names.Bound(i));
    }
    // Ordinary pages, not large ones: a large page is faulted in whole, so
    // each part would hold up to 2 MiB it never writes, which with a part per
    // core added a tenth of the file to a million kinds' peak.
    keys.reserve(bytes + bytes / 8 + 6 * longest + 64);
    for (size_t i = begin; i < end; ++i) {
        const size_t at = keys.size();
        maker.Append(names[i], keys);
        char* const key = keys.data() + at;
        const size_t length = keys.size() - at;
        entries[i] = {PrefixAt(reinterpret_cast<const uint8_t*>(key)), 0, static_cast<uint32_t>(i)};
        if (length <= 8) {
            keys.resize(at);
            continue;
        }
        std::memmove(key, key + 8, length - 8);
        keys.resize(at + length - 8);
        if (at > UINT32_MAX) throw std::length_error("sort keys beyond 4 GiB in one part");
        entries[i].tail = static_cast<uint32_t>(at);
    }
}

// An array of plain entries, not filled in.
template <class T> std::unique_ptr<T[]> LargeArray(size_t count) {
    std::unique_ptr<T[]> array(new T[count]);
    AskForLargePages(array.get(), count * sizeof(T));
    return array;
}

// Making the keys is most of the work and each name's key is its own, so a
// large list shares it out among the cores.
constexpr size_t NamesPerThread = 50000;
// Making the table costs about as much as ICU's keys of 20,000 names.
constexpr size_t TableFrom = 50000;

template <class Names>
std::vector<uint32_t> OrderOf(const Names& names, const KindCollation& collation) {
    const size_t count = names.size();
    // Left unfilled until the keys are made, so that their pages may come
    // large.
    const auto entries = LargeArray<KeyEntry>(count);
    const size_t threads = PartsFor(count, NamesPerThread);
    KeyTails tails(threads);
    const bool byTable = count >= TableFrom;
    for (size_t t = 0; t <= threads; ++t)
        tails.SetStart(t, count * t / threads);
    RunParts(threads, [&](size_t t) {
        MakeKeys(collation, byTable, names, count * t / threads, count * (t + 1) / threads,
                 tails.Buffer(t), entries.get());
    });
    tails.Done();
    Ties ties;
    RadixSort(entries.get(), count, 0, 0, tails, ties, threads > 1);
    // The keys go before the order is made: at a million names they are the
    // largest thing held for the sort, and the order comes on top of it.
    tails.Free();
    // Equal keys of the table may belong to names that differ in accents
    // (case never counts): those few are put in the collator's order. They
    // are in line order already, which a stable sort keeps among equals.
    if (byTable && collation.KeysByTable())
        for (const auto& [first, size] : ties)
            std::stable_sort(first, first + size, [&](const KeyEntry& a, const KeyEntry& b) {
                return collation.Compare(names[a.index], names[b.index]) < 0;
            });
    std::vector<uint32_t> order(count);
    for (size_t i = 0; i < count; ++i)
        order[i] = entries[i].index;
    return order;
}

} // namespace

std::vector<uint32_t> CollationOrder(const std::vector<std::string_view>& names) {
    return OrderOf(NameList{names}, KindCollation::Instance());
}

std::vector<uint32_t> CollationOrder(const std::vector<std::string_view>& names,
                                     const KindCollation& collation) {
    return OrderOf(NameList{names}, collation);
}

std::vector<uint32_t> KindListOrder(const LineList& lines) {
    return OrderOf(LineNames{lines.packed()}, KindCollation::Instance());
}

void SortKindNames(std::vector<std::string>& names) {
    const std::vector<uint32_t> order =
        CollationOrder(std::vector<std::string_view>(names.begin(), names.end()));
    std::vector<std::string> sorted;
    sorted.reserve(names.size());
    for (const uint32_t index : order)
        sorted.push_back(std::move(names[index]));
    names = std::move(sorted);
}

} // namespace wm
