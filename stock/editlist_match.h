#pragma once
#include "store/stocklines.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Which kinds an edit line names. A kind matches when, both lines lower-cased
// whole, the edit line's name equals the kind's name or occurs inside its
// synonyms. Done literally this compares every edit line with every kind; the
// matcher instead reads each kind once per stock version and finds all the
// list's names in it at once.
namespace wm {

// The n tag of the edit line lowered whole (so "<N|" reads as "<n|" too).
std::string EditLineName(std::string_view editLine);

// The n and s tags of the kind line lowered whole.
struct KindMatchKey {
    std::string name;
    std::string synonyms;
    bool operator==(const KindMatchKey&) const = default;
};
KindMatchKey MatchKeyOf(std::string_view kindLine);
// Lowers the part of the kind line that its n and s tags are read from.
void LowerForKey(std::string_view kindLine, std::string& lowered);

// A zero byte stands in an edit line for a character the code page cannot
// hold; a name with one matches nothing, whatever the stock holds.
bool NameMatchesKey(std::string_view editName, const KindMatchKey& key);

struct KindMatches {
    int count = 0;
    int first = -1; // -1 when none
    int last = -1;
};

class KindMatcher {
public:
    explicit KindMatcher(const LineList& stock) : stock_(stock) {}

    // Makes Find answer for these edit names. Reads the stock anew only when
    // it changed since, or when a name is not yet indexed.
    void Prepare(const std::vector<std::string>& names);
    // Whether the stock is still the version last read.
    bool Current() const { return indexedVersion_ == stock_.version() && built_; }
    // After the caller rewrote a kind line with the same match key: the
    // matches stand, so the new version counts as read.
    void AdoptVersion() { indexedVersion_ = stock_.version(); }

    // The kinds matching a prepared name.
    KindMatches Find(std::string_view name) const;

private:
    void Build();

    const LineList& stock_;
    uint64_t indexedVersion_ = 0;
    bool built_ = false;
    std::vector<std::string> names_;
    std::unordered_map<std::string_view, int> ids_;
    std::vector<KindMatches> matches_;
};

} // namespace wm
