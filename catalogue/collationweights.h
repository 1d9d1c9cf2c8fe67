#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct UCollator;

namespace wm {

// Sort keys without asking ICU for each name. A name holds only the code
// page's 255 characters, and under most languages' rules each of them (or
// each of a few two-letter contractions, like Czech "ch") stands for the same
// primary collation weights wherever it appears. The weights of all of them
// are then a small table, taken from the collator once, and a key is the
// name's primary weights, each written as its rank among the table's: keys
// that differ order as the collator's own do, at a small part of the cost.
// Names whose keys are equal differ at most in accents or case, which the
// caller settles by comparing them, a rare case.
class CollationWeights {
public:
    // Null when the collator's rules do not allow a table: a contraction of
    // more than two characters, digits read as numbers, scripts reordered,
    // more weights than a byte can rank, or a table that does not order the
    // characters as the collator does.
    static std::unique_ptr<const CollationWeights> For(const UCollator* collator);

    // Appends the name's key, ending with its only zero byte.
    void Append(std::string_view name, std::string& keys) const;

    // At most this many weights for one character or contraction (the most
    // Windows-1250 needs is three, for "…").
    static constexpr int MaxWeights = 6;

private:
    CollationWeights() = default;

    struct Weights {
        uint8_t count = 0;
        uint8_t ranks[MaxWeights] = {};
    };
    // A contraction's weights by its second character; none where a pair has no
    // weights of its own.
    struct Pairs {
        std::array<bool, 256> known = {};
        std::array<Weights, 256> weights = {};
    };

    std::array<Weights, 256> single_ = {};
    // Index into pairs_ for a character that begins a contraction, else -1.
    std::array<int16_t, 256> pairsOf_ = {};
    std::vector<Pairs> pairs_;
};

} // namespace wm
