#include "stock/editlist_match.h"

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
            std::sort(list.begin(), list.end());
            nodes_[n].begin = static_cast<uint32_t>(edges_.size());
            nodes_[n].count = static_cast<uint32_t>(list.size());
            edges_.insert(edges_.end(), list.begin(), list.end());
        }
        root_.fill(0);
        for (const auto& [byte, child] : children[0])
            root_[byte] = child;
        LinkFailures();
    }

    // Calls report(pattern id) for every occurrence of a pattern in the text.
    template <class F> void Scan(std::string_view text, F&& report) const {
        int node = 0;
        for (const char c : text) {
            node = Step(node, static_cast<unsigned char>(c));
            for (int out = nodes_[static_cast<size_t>(node)].pattern >= 0
                               ? node
                               : nodes_[static_cast<size_t>(node)].output;
                 out > 0; out = nodes_[static_cast<size_t>(out)].output)
                report(nodes_[static_cast<size_t>(out)].pattern);
        }
    }

private:
    struct Node {
        uint32_t begin = 0;
        uint32_t count = 0;
        int failure = 0;
        int pattern = -1; // the pattern ending here
        int output = 0;   // the nearest node down the failure chain where one ends; 0 none
    };

    int Child(int node, unsigned char byte) const {
        if (node == 0) return root_[byte] ? root_[byte] : -1;
        const Node& n = nodes_[static_cast<size_t>(node)];
        const auto first = edges_.begin() + n.begin;
        const auto last = first + n.count;
        const auto it = std::lower_bound(first, last, std::make_pair(byte, 0));
        return it != last && it->first == byte ? it->second : -1;
    }

    int Step(int node, unsigned char byte) const {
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
    return std::string(TagValue(Lower(editLine), 'n'));
}

void LowerForKey(std::string_view kindLine, std::string& lowered) {
    // The first markers found in a prefix are the first in the whole line, so
    // when the prefix up to the synonyms holds all four, the long description
    // after them need not be lowered.
    const size_t end = kindLine.find("|s>");
    if (end != std::string_view::npos) {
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
    return !editName.empty() && key.synonyms.find(editName) != std::string::npos;
}

void KindMatcher::Prepare(const std::vector<std::string>& names) {
    std::vector<std::string_view> missing;
    std::unordered_set<std::string_view> seen;
    for (const auto& name : names)
        if (!ids_.count(name) && seen.insert(name).second) missing.push_back(name);
    if (missing.empty() && Current()) return;
    // The keys of ids_ view into names_, which may move as it grows.
    ids_.clear();
    names_.insert(names_.end(), missing.begin(), missing.end());
    Build();
}

KindMatches KindMatcher::Find(std::string_view name) const {
    const auto it = ids_.find(name);
    return it == ids_.end() || it->second < 0 ? KindMatches{}
                                              : matches_[static_cast<size_t>(it->second)];
}

void KindMatcher::Build() {
    std::vector<std::pair<std::string_view, int>> patterns;
    for (size_t id = 0; id < names_.size(); ++id) {
        const std::string& name = names_[id];
        const bool matchable = name.find('\0') == std::string::npos;
        ids_.emplace(name, matchable ? static_cast<int>(id) : -1);
        if (matchable && !name.empty()) patterns.emplace_back(name, static_cast<int>(id));
    }
    const Automaton automaton(patterns);
    matches_.assign(names_.size(), KindMatches{});
    // The last kind that each name was counted for: a name found several
    // times in one kind, or by name and by synonym, counts once.
    std::vector<int> countedFor(names_.size(), -1);
    const auto count = [&](int id, int kind) {
        if (countedFor[static_cast<size_t>(id)] == kind) return;
        countedFor[static_cast<size_t>(id)] = kind;
        KindMatches& m = matches_[static_cast<size_t>(id)];
        if (m.count++ == 0) m.first = kind;
        m.last = kind;
    };
    std::string lowered;
    for (size_t k = 0; k < stock_.size(); ++k) {
        const int kind = static_cast<int>(k);
        LowerForKey(stock_[k], lowered);
        const auto named = ids_.find(TagValue(lowered, 'n'));
        if (named != ids_.end() && named->second >= 0) count(named->second, kind);
        automaton.Scan(TagValue(lowered, 's'), [&](int id) { count(id, kind); });
    }
    indexedVersion_ = stock_.version();
    built_ = true;
}

} // namespace wm
