/*
 * Keeps two parallel arrays, the key of a value in one and the index of its kind in the other,
 * ordered by that index. Build fills both from all the lines; later edits touch the entries of one
 * kind and, when a line is put in or taken out, renumber those behind it. The edits must therefore
 * arrive in the order the lines themselves changed. They find their place by binary search, while
 * Find walks all the keys.
 */
#include "catalogue/valueindex.h"

#include "catalogue/parallel.h"
#include "store/tagged.h"

#include <algorithm>

namespace wm {
namespace {

// Below this many kinds a build is not shared among the cores.
constexpr size_t KindsPerThread = 50000;

} // namespace

void ValueIndex::ValuesOf(std::string_view line, std::vector<ElectricValue>& values) {
    // ValuesIn appends, and Build reuses one vector for many lines, so the values of the line
    // before must go first.
    values.clear();
    ValuesIn(TagValue(line, 'n'), values);
    ValuesIn(TagValue(line, 's'), values);
}

void ValueIndex::Clear() {
    keys_ = {};
    kinds_ = {};
    count_ = 0;
}

void ValueIndex::Build(const PackedLines& lines) {
    Clear();
    const size_t count = lines.size();
    const size_t parts = PartsFor(count, KindsPerThread);
    struct Part {
        std::vector<uint64_t> keys;
        std::vector<uint32_t> kinds;
    };
    std::vector<PartResult<Part>> built(parts);
    RunParts(parts, [&](size_t part) {
        Part& mine = built[part].value;
        std::vector<ElectricValue> values;
        const size_t end = count * (part + 1) / parts;
        // Neighbouring parts share a bound, so no kind is missed or read twice: 10 kinds in 3
        // parts give 0-2, 3-5 and 6-9.
        for (size_t kind = count * part / parts; kind < end; ++kind) {
            ValuesOf(lines[kind], values);
            for (const ElectricValue value : values) {
                mine.keys.push_back(value.Key());
                mine.kinds.push_back(static_cast<uint32_t>(kind));
            }
        }
    });
    size_t total = 0;
    for (const auto& part : built)
        total += part.value.keys.size();
    keys_.reserve(total);
    kinds_.reserve(total);
    // Joined in the order of the parts, whichever ended first, so that the kinds stay ascending as
    // FirstOf needs.
    for (const auto& part : built) {
        keys_.insert(keys_.end(), part.value.keys.begin(), part.value.keys.end());
        kinds_.insert(kinds_.end(), part.value.kinds.begin(), part.value.kinds.end());
    }
    count_ = count;
}

size_t ValueIndex::FirstOf(size_t kind) const {
    return static_cast<size_t>(std::lower_bound(kinds_.begin(), kinds_.end(), kind) -
                               kinds_.begin());
}

void ValueIndex::PutIn(size_t at, size_t kind, std::string_view line) {
    std::vector<ElectricValue> values;
    ValuesOf(line, values);
    std::vector<uint64_t> keys;
    keys.reserve(values.size());
    for (const ElectricValue value : values)
        keys.push_back(value.Key());
    const auto place = static_cast<std::ptrdiff_t>(at);
    keys_.insert(keys_.begin() + place, keys.begin(), keys.end());
    kinds_.insert(kinds_.begin() + place, keys.size(), static_cast<uint32_t>(kind));
}

void ValueIndex::Append(std::string_view line) {
    // A line without values adds no entry but still takes an index, which is why the kinds are
    // counted apart.
    PutIn(keys_.size(), count_++, line);
}

void ValueIndex::Insert(size_t kind, std::string_view line) {
    const size_t at = FirstOf(kind);
    // Renumbering comes before PutIn, or the new entries would be counted up too. Inserting at 1
    // turns 0,1,1,2 into 0,2,2,3, and the new 1s then go in after the 0.
    for (auto it = kinds_.begin() + static_cast<std::ptrdiff_t>(at); it != kinds_.end(); ++it)
        ++*it;
    PutIn(at, kind, line);
    ++count_;
}

size_t ValueIndex::TakeOut(size_t kind) {
    const auto at = static_cast<std::ptrdiff_t>(FirstOf(kind));
    // A kind without values gives an empty range here, and nothing is erased.
    const auto end = static_cast<std::ptrdiff_t>(FirstOf(kind + 1));
    keys_.erase(keys_.begin() + at, keys_.begin() + end);
    kinds_.erase(kinds_.begin() + at, kinds_.begin() + end);
    return static_cast<size_t>(at);
}

void ValueIndex::Replace(size_t kind, std::string_view line) {
    PutIn(TakeOut(kind), kind, line);
}

void ValueIndex::Remove(size_t kind) {
    const size_t at = TakeOut(kind);
    // Only entries of later kinds stand from here on, so none of the numbers can fall below zero.
    for (auto it = kinds_.begin() + static_cast<std::ptrdiff_t>(at); it != kinds_.end(); ++it)
        --*it;
    --count_;
}

std::vector<uint32_t> ValueIndex::Find(ElectricValue wanted) const {
    std::vector<uint32_t> found;
    for (size_t k = 0; k < keys_.size(); ++k)
        if (ElectricValue::FromKey(keys_[k]).Matches(wanted) &&
            (found.empty() || found.back() != kinds_[k]))
            found.push_back(kinds_[k]);
    return found;
}

} // namespace wm
