#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Which kinds an edit line names. A kind matches when, both lines lower-cased
// whole, the edit line's name equals the kind's name or occurs inside its
// synonyms. Done literally this compares every edit line with every kind; the
// matcher instead reads each kind once and finds all the list's names in it at
// once.
namespace wm {

class Catalogue;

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

// The matches of a list's names as read from one version of the stock. Its
// holder goes on asking it while it rewrites kinds in ways that keep every
// match key, and prepares it again once a rewrite did not.
class KindMatcher {
public:
    // Makes Find answer for these edit names. Reads the stock anew only when
    // the matches were read from another version of it, or of another stock
    // (versions are unique across stocks), or when a name is not yet indexed.
    void Prepare(const Catalogue& stock, const std::vector<std::string_view>& names);

    // The kinds matching a prepared name.
    KindMatches Find(std::string_view name) const;

    // What one reading of the stock found; never changed once built, so
    // copies of a matcher share it.
    struct Index {
        std::vector<std::string> names;
        std::unordered_map<std::string_view, int> ids;
        std::vector<KindMatches> matches;
    };

private:
    void Build(const Catalogue& stock, std::vector<std::string> names);

    uint64_t indexedVersion_ = 0;
    std::shared_ptr<const Index> index_;
};

} // namespace wm
