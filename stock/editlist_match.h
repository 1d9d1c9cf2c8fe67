#pragma once
#include "store/stocklines.h"

#include <cstdint>
#include <memory>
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
    // Starts from the matches last read from this version of the stock, if
    // any: taking a list reads the stock no second time after its analysis.
    explicit KindMatcher(const LineList& stock);

    // Makes Find answer for these edit names. Reads the stock anew only when
    // it changed since, or when a name is not yet indexed.
    void Prepare(const std::vector<std::string>& names);
    // Whether the stock is still the version last read.
    bool Current() const { return index_ && indexedVersion_ == stock_.version(); }
    // After the caller rewrote a kind line with the same match key: the
    // matches stand, so the new version counts as read.
    void AdoptVersion();

    // The kinds matching a prepared name.
    KindMatches Find(std::string_view name) const;

    // What one reading of the stock found; never changed once built, so
    // matchers of one stock version can share it.
    struct Index {
        std::vector<std::string> names;
        std::unordered_map<std::string_view, int> ids;
        std::vector<KindMatches> matches;
    };

private:
    void Build(std::vector<std::string> names);

    const LineList& stock_;
    uint64_t indexedVersion_ = 0;
    std::shared_ptr<const Index> index_;
};

} // namespace wm
