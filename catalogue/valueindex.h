#pragma once
#include "catalogue/values.h"
#include "store/packedlines.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace wm {

// The values that every kind's name and synonyms hold, read once and then
// kept in step kind by kind: a search for a value compares one key per
// value, never reading the names again. The entries stand in line order, a
// kind's values together, each with its kind's index.
class ValueIndex {
public:
    void Build(const PackedLines& lines);
    void Append(std::string_view line);
    // The kind at index is put in before the kind that stood there.
    void Insert(size_t kind, std::string_view line);
    void Replace(size_t kind, std::string_view line);
    void Remove(size_t kind);
    void Clear();

    // The kinds the index follows.
    size_t Count() const { return count_; }
    // The kinds holding a value that matches the wanted one, in line order.
    std::vector<uint32_t> Find(ElectricValue wanted) const;

private:
    // Where the entries of a kind start, or would.
    size_t FirstOf(size_t kind) const;
    static void ValuesOf(std::string_view line, std::vector<ElectricValue>& values);
    // Takes the kind's values out; where they stood.
    size_t TakeOut(size_t kind);
    // Puts the kind's values in at the place, as the given kind.
    void PutIn(size_t at, size_t kind, std::string_view line);

    std::vector<uint64_t> keys_;
    std::vector<uint32_t> kinds_;
    size_t count_ = 0;
};

} // namespace wm
