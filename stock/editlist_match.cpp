/*
 * Tells which kinds each name of a list matches by reading the stock once instead of comparing
 * every name with every kind. Prepare keeps the present index when it still serves; otherwise
 * Build numbers the names, puts them into an automaton, scans the stock in parts and joins the
 * parts' counts, after which Find is a plain lookup. MatchKeyOf and NameMatchesKey apply the same
 * rule to a single pair of lines. The rule thus stands in two places, NameMatchesKey and Build
 * with ScanKinds, and a change to one must be made in the other.
 */
#include "stock/editlist_match.h"

#include "catalogue/catalogue.h"
#include "catalogue/parallel.h"
#include "store/codepage.h"
#include "store/tagged.h"

#include <algorithm>
#include <array>
#include <queue>
#include <unordered_set>

namespace wm {
namespace {

// Aho–Corasick over the list's names: one pass over a text reports every name
// that occurs in it. Children are kept sorted in one flat array; the root,
// passed through on almost every byte, has a full table.
class Automaton {
public:
    // Grows the trie with a separate child list for each node, then lays the lists end to end in
    // edges_. Patterns should be distinct, because a second one with the same text would take over
    // the node's id. An empty one would end at the root, which Scan never reports.
    explicit Automaton(const std::vector<std::pair<std::string_view, int>>& patterns) {
        nodes_.emplace_back();
        std::vector<std::vector<std::pair<unsigned char, int>>> children(1);
        for (const auto& [text, id] : patterns) {
            int node = 0;
            for (const char c : text) {
                const auto byte = static_cast<unsigned char>(c);
                auto& list = children[static_cast<size_t>(node)];
                const auto it = std::find_if(list.begin(), list.end(),
                                             [byte](const auto& e) { return e.first == byte; });
                if (it != list.end()) {
                    node = it->second;
                    continue;
                }
                const int child = static_cast<int>(nodes_.size());
                list.emplace_back(byte, child);
                nodes_.emplace_back();
                children.emplace_back();
                node = child;
            }
            nodes_[static_cast<size_t>(node)].pattern = id;
        }
        for (size_t n = 0; n < nodes_.size(); ++n) {
            auto& list = children[n];
            // Child searches these slices by halving, so they must be sorted by byte.
            std::sort(list.begin(), list.end());
            nodes_[n].begin = static_cast<uint32_t>(edges_.size());
            nodes_[n].count = static_cast<uint32_t>(list.size());
            edges_.insert(edges_.end(), list.begin(), list.end());
        }
        root_.fill(0);
        for (const auto& [byte, child] : children[0])
            root_[byte] = child;
        // Has to come last, as it follows the finished edges and the root table.
        LinkFailures();
    }

    // Calls report(pattern id) for every occurrence of a pattern in the text.
    template <class F> void Scan(std::string_view text, F&& report) const {
        int node = 0;
        for (const char c : text) {
            node = Step(node, static_cast<unsigned char>(c));
            // Starts at the current node if a pattern ends there, else at the nearest one down the
            // chain. With the names "he" and "she", reading "she" reports "she" first and then
            // "he", which ends at the same byte.
            for (int out = nodes_[static_cast<size_t>(node)].pattern >= 0
                               ? node
                               : nodes_[static_cast<size_t>(node)].output;
                 out > 0; out = nodes_[static_cast<size_t>(out)].output)
                report(nodes_[static_cast<size_t>(out)].pattern);
        }
    }

private:
    struct Node {
        // The node's children are the count edges from begin on in edges_.
        uint32_t begin = 0;
        uint32_t count = 0;
        // The node of the longest proper suffix of this node's text that is also in the trie; the
        // root when there is none.
        int failure = 0;
        int pattern = -1; // the pattern ending here
        int output = 0;   // the nearest node down the failure chain where one ends; 0 none
    };

    int Child(int node, unsigned char byte) const {
        // The root is nobody's child, so 0 in its table can stand for no child; callers get -1 for
        // that.
        if (node == 0) return root_[byte] ? root_[byte] : -1;
        const Node& n = nodes_[static_cast<size_t>(node)];
        const auto first = edges_.begin() + n.begin;
        const auto last = first + n.count;
        // Child ids are above 0, so this pair sorts before any edge with the same byte and the
        // search lands on that edge if there is one.
        const auto it = std::lower_bound(first, last, std::make_pair(byte, 0));
        return it != last && it->first == byte ? it->second : -1;
    }

    int Step(int node, unsigned char byte) const {
        // Each failure link leads to a shorter text, so the loop reaches the root at the latest,
        // where a byte without a child keeps the scan at 0.
        for (;;) {
            const int child = Child(node, byte);
            if (child >= 0) return child;
            if (node == 0) return 0;
            node = nodes_[static_cast<size_t>(node)].failure;
        }
    }

    void LinkFailures() {
        std::queue<int> pending;
        for (const int child : root_)
            if (child) pending.push(child);
        // Nodes are taken breadth first: a child's failure link is found by stepping from its
        // parent's, and this needs the links of all shallower nodes to be set. The root's own
        // children keep the default link to the root.
        while (!pending.empty()) {
            const int node = pending.front();
            pending.pop();
            const Node& n = nodes_[static_cast<size_t>(node)];
            for (uint32_t e = n.begin; e < n.begin + n.count; ++e) {
                const auto [byte, child] = edges_[e];
                const int failure = node == 0 ? 0 : Step(n.failure, byte);
                Node& c = nodes_[static_cast<size_t>(child)];
                c.failure = failure;
                const Node& f = nodes_[static_cast<size_t>(failure)];
                // Takes the failure node if a pattern ends there, else that node's own output, so
                // Scan skips nodes where nothing ends.
                c.output = f.pattern >= 0 ? failure : f.output;
                pending.push(child);
            }
        }
    }

    std::vector<Node> nodes_;
    std::vector<std::pair<unsigned char, int>> edges_;
    std::array<int, 256> root_{};
};

} // namespace

std::string EditLineName(std::string_view editLine) {
    // The tag's value is a view into the temporary lowered line, so it must be copied within this
    // same expression.
    return std::string(TagValue(Lower(editLine), 'n'));
}

void LowerForKey(std::string_view kindLine, std::string& lowered) {
    // The first markers found in a prefix are the first in the whole line, so
    // when the prefix up to the synonyms holds all four, the long description
    // after them need not be lowered.
    const size_t end = kindLine.find("|s>");
    if (end != std::string_view::npos) {
        // The cut keeps the closing "|s>" itself. A line whose marker is written "|S>" is not
        // found by the search above and is lowered whole.
        lowered.assign(kindLine.substr(0, end + 3));
        LowerInPlace(lowered);
        const auto has = [&](std::string_view marker) {
            return lowered.find(marker) != std::string::npos;
        };
        if (has("<n|") && has("|n>") && has("<s|")) return;
    }
    lowered.assign(kindLine);
    LowerInPlace(lowered);
}

KindMatchKey MatchKeyOf(std::string_view kindLine) {
    std::string lowered;
    LowerForKey(kindLine, lowered);
    return {std::string(TagValue(lowered, 'n')), std::string(TagValue(lowered, 's'))};
}

bool NameMatchesKey(std::string_view editName, const KindMatchKey& key) {
    if (editName.find('\0') != std::string_view::npos) return false;
    if (editName == key.name) return true;
    // An empty string is found inside any text, so without the first test an empty name would
    // match every kind; as it is, it matches only kinds with an empty name.
    return !editName.empty() && key.synonyms.find(editName) != std::string::npos;
}

void KindMatcher::Prepare(const Catalogue& stock, const std::vector<std::string_view>& names) {
    std::vector<std::string> missing;
    std::unordered_set<std::string_view> seen;
    // Collects the names that the index lacks, each once even if several lines share it.
    for (const std::string_view name : names)
        if ((!index_ || !index_->ids.count(name)) && seen.insert(name).second)
            missing.emplace_back(name);
    if (missing.empty() && index_ && indexedVersion_ == stock.version()) return;
    // Names already indexed are carried over, so names prepared for an earlier list can still be
    // asked for, and the index grows with each new name. When only the stock's version changed,
    // the same names are read again.
    if (index_) missing.insert(missing.begin(), index_->names.begin(), index_->names.end());
    Build(stock, std::move(missing));
}

// A name that was not prepared and one with a zero byte both give a count of 0, with first and
// last at -1.
KindMatches KindMatcher::Find(std::string_view name) const {
    if (!index_) return {};
    const auto it = index_->ids.find(name);
    return it == index_->ids.end() || it->second < 0
               ? KindMatches{}
               : index_->matches[static_cast<size_t>(it->second)];
}

namespace {

// A stock this large is read by several threads, one a core, each over as
// many kinds at least.
constexpr size_t KindsPerThread = 100000;

// The matches of the kinds [begin, end).
std::vector<KindMatches> ScanKinds(const Catalogue& stock, size_t begin, size_t end,
                                   const KindMatcher::Index& index, const Automaton& automaton) {
    std::vector<KindMatches> matches(index.names.size());
    // The last kind that each name was counted for: a name found several
    // times in one kind, or by name and by synonym, counts once.
    std::vector<int> countedFor(index.names.size(), -1);
    const auto count = [&](int id, int kind) {
        // Kinds are visited in rising order, so remembering the last one counted is enough to
        // notice a repeat.
        if (countedFor[static_cast<size_t>(id)] == kind) return;
        countedFor[static_cast<size_t>(id)] = kind;
        KindMatches& m = matches[static_cast<size_t>(id)];
        if (m.count++ == 0) m.first = kind;
        m.last = kind;
    };
    std::string lowered;
    for (size_t k = begin; k < end; ++k) {
        const int kind = static_cast<int>(k);
        LowerForKey(stock[k], lowered);
        // The kind's name must equal a list name whole, hence a lookup; the synonyms may hold one
        // anywhere, hence the scan.
        const auto named = index.ids.find(TagValue(lowered, 'n'));
        if (named != index.ids.end() && named->second >= 0) count(named->second, kind);
        automaton.Scan(TagValue(lowered, 's'), [&](int id) { count(id, kind); });
    }
    return matches;
}

} // namespace

void KindMatcher::Build(const Catalogue& stock, std::vector<std::string> names) {
    auto index = std::make_shared<Index>();
    index->names = std::move(names);
    std::vector<std::pair<std::string_view, int>> patterns;
    for (size_t id = 0; id < index->names.size(); ++id) {
        const std::string& name = index->names[id];
        const bool matchable = name.find('\0') == std::string::npos;
        // The keys are views of the strings in index->names, so that vector must not change from
        // here on: even moving a short string can move its characters.
        index->ids.emplace(name, matchable ? static_cast<int>(id) : -1);
        if (matchable && !name.empty()) patterns.emplace_back(name, static_cast<int>(id));
    }
    const Automaton automaton(patterns);
    const size_t kinds = stock.size();
    const size_t parts = PartsFor(kinds, KindsPerThread);
    std::vector<std::vector<KindMatches>> found(parts);
    RunParts(parts, [&](size_t part) {
        // Neighbouring parts share a bound, so no kind is left out or read twice: 10 kinds in 3
        // parts give 0 to 3, 3 to 6 and 6 to 10, ends excluded. Each part writes its own slot in
        // found and only reads the index and the automaton.
        found[part] =
            ScanKinds(stock, kinds * part / parts, kinds * (part + 1) / parts, *index, automaton);
    });
    // Joined in stock order: each part's kinds come after the earlier parts'.
    index->matches = std::move(found[0]);
    for (size_t part = 1; part < parts; ++part) {
        for (size_t id = 0; id < found[part].size(); ++id) {
            KindMatches& m = index->matches[id];
            const KindMatches& b = found[part][id];
            // A part without matches has -1 in last, which must not replace a real one. Otherwise
            // counts add up: 2 matches from 1 to 4 joined with 1 match at 7 give 3, first 1, last
            // 7.
            if (b.count == 0) continue;
            if (m.count == 0) m.first = b.first;
            m.count += b.count;
            m.last = b.last;
        }
    }
    // The new index takes its place once it is complete, and copies of the matcher made earlier go
    // on holding the old one.
    index_ = std::move(index);
    indexedVersion_ = stock.version();
}

} // namespace wm
