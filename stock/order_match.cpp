// Finding the kinds of an order's rows, and the edit lines they become.
#include "catalogue/catalogue.h"
#include "catalogue/parallel.h"
#include "stock/editlist_match.h"
#include "stock/order.h"
#include "store/codepage.h"
#include "store/orderprice.h"
#include "store/tagged.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <unordered_map>

namespace wm {
namespace {

// Below this many kinds a pass is not worth a thread.
constexpr size_t KindsPerThread = 100000;

// The wanted words, Windows-1250 lower-cased, each with its number; a word
// the code page cannot hold is no kind's. Most words of a stock are not
// wanted: a bit table on a quick hash of their ends turns those away before
// the hash table is asked.
class Wanted {
public:
    Wanted() : quick_(QuickBits / 64) {}

    int Add(const QString& word) {
        bool lossy = false;
        std::string key = Lower(FromUnicode(word, &lossy));
        if (lossy || key.empty()) return -1;
        if (const auto at = ids_.find(key); at != ids_.end()) return at->second;
        const int id = static_cast<int>(keys_.size());
        keys_.push_back(std::move(key));
        ids_.emplace(keys_.back(), id);
        const uint32_t bit = Quick(keys_.back());
        quick_[bit / 64] |= uint64_t{1} << (bit % 64);
        return id;
    }

    // -1 for a word not wanted.
    int Find(std::string_view word) const {
        const uint32_t bit = Quick(word);
        if (((quick_[bit / 64] >> (bit % 64)) & 1) == 0) return -1;
        const auto at = ids_.find(word);
        return at == ids_.end() ? -1 : at->second;
    }

    size_t size() const { return keys_.size(); }
    bool empty() const { return keys_.empty(); }

private:
    static constexpr uint32_t QuickBits = uint32_t{1} << 20;

    // The length and the first and last four bytes, mixed.
    static uint32_t Quick(std::string_view word) {
        uint32_t head = 0, tail = 0;
        const size_t n = std::min<size_t>(word.size(), 4);
        std::memcpy(&head, word.data(), n);
        std::memcpy(&tail, word.data() + word.size() - n, n);
        uint64_t h = (word.size() + 1) * 0x9E3779B97F4A7C15ull;
        h = (h ^ head) * 0xFF51AFD7ED558CCDull;
        h = (h ^ tail) * 0xC4CEB9FE1A85EC53ull;
        return static_cast<uint32_t>(h >> 44);
    }

    // Views of the keys, looked up by views of the kinds' lines without a
    // copy; a deque keeps each key where it was made.
    std::unordered_map<std::string_view, int> ids_;
    std::deque<std::string> keys_;
    std::vector<uint64_t> quick_;
};

bool SplitsSynonyms(char c) {
    return c == ' ' || c == '\t' || c == ',' || c == ';';
}

// For every wanted code and part number, the first kind among [begin, end)
// that holds it (-1 for none).
struct Found {
    std::vector<int> codes, partNumbers;
};

Found Scan(const Catalogue& stock, size_t begin, size_t end, const Wanted& codes,
           const Wanted& partNumbers) {
    Found found{std::vector<int>(codes.size(), -1), std::vector<int>(partNumbers.size(), -1)};
    const auto mark = [](std::vector<int>& first, int id, int kind) {
        if (id >= 0 && first[static_cast<size_t>(id)] < 0) first[static_cast<size_t>(id)] = kind;
    };
    std::string lowered;
    for (size_t k = begin; k < end; ++k) {
        const int kind = static_cast<int>(k);
        LowerForKey(stock[k], lowered);
        mark(found.partNumbers, partNumbers.Find(Trim(TagValue(lowered, 'n'))), kind);
        const std::string_view synonyms = TagValue(lowered, 's');
        for (size_t at = 0; at < synonyms.size();) {
            if (SplitsSynonyms(synonyms[at])) {
                ++at;
                continue;
            }
            size_t stop = at;
            while (stop < synonyms.size() && !SplitsSynonyms(synonyms[stop]))
                ++stop;
            const std::string_view word = synonyms.substr(at, stop - at);
            if (!codes.empty()) mark(found.codes, codes.Find(word), kind);
            mark(found.partNumbers, partNumbers.Find(word), kind);
            at = stop;
        }
    }
    return found;
}

QString ShopCodeOf(const Order& order, const OrderRow& row) {
    return order.shop.isEmpty() || row.code.isEmpty() ? QString() : order.shop + ':' + row.code;
}

void Join(std::vector<int>& first, const std::vector<int>& later) {
    for (size_t id = 0; id < first.size(); ++id)
        if (first[id] < 0) first[id] = later[id];
}

} // namespace

std::vector<RowMatch> MatchOrder(const Order& order, const Catalogue& stock) {
    Wanted codes, partNumbers;
    std::vector<std::pair<int, int>> ids; // each row's code and part number
    ids.reserve(order.rows.size());
    for (const OrderRow& row : order.rows) {
        const QString code = ShopCodeOf(order, row);
        ids.emplace_back(code.isEmpty() ? -1 : codes.Add(code),
                         row.partNumber.isEmpty() ? -1 : partNumbers.Add(row.partNumber));
    }
    Found found{std::vector<int>(codes.size(), -1), std::vector<int>(partNumbers.size(), -1)};
    if (!codes.empty() || !partNumbers.empty()) {
        const size_t kinds = stock.size();
        const size_t parts = PartsFor(kinds, KindsPerThread);
        std::vector<Found> each(parts);
        RunParts(parts, [&](size_t part) {
            each[part] =
                Scan(stock, kinds * part / parts, kinds * (part + 1) / parts, codes, partNumbers);
        });
        // In stock order, so the first kind of the earliest part wins.
        for (const Found& part : each) {
            Join(found.codes, part.codes);
            Join(found.partNumbers, part.partNumbers);
        }
    }
    std::vector<RowMatch> matches;
    matches.reserve(order.rows.size());
    for (size_t r = 0; r < order.rows.size(); ++r) {
        const auto [code, partNumber] = ids[r];
        if (code >= 0 && found.codes[static_cast<size_t>(code)] >= 0) {
            matches.push_back({found.codes[static_cast<size_t>(code)], OrderRule::ShopCode});
            continue;
        }
        if (partNumber >= 0 && found.partNumbers[static_cast<size_t>(partNumber)] >= 0) {
            matches.push_back(
                {found.partNumbers[static_cast<size_t>(partNumber)], OrderRule::PartNumber});
            continue;
        }
        const QString& description = order.rows[r].description;
        bool lossy = false;
        const std::string name = FromUnicode(description, &lossy);
        const int kind = description.isEmpty() || lossy ? -1 : FindKindIndex(stock, name);
        matches.push_back({kind, kind >= 0 ? OrderRule::Description : OrderRule::None});
    }
    return matches;
}

QStringList OrderEditLines(const Order& order, const std::vector<RowMatch>& matches,
                           const Catalogue& stock, double rate) {
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(order.rows.size()));
    for (size_t r = 0; r < order.rows.size(); ++r) {
        const OrderRow& row = order.rows[r];
        const int kind = r < matches.size() ? matches[r].kind : -1;
        QString name = kind >= 0 ? ToUnicode(stock.Name(static_cast<size_t>(kind)))
                       : !row.partNumber.isEmpty() ? row.partNumber
                       : !row.code.isEmpty()       ? row.code
                                                   : row.description;
        QString line = "<i|" + row.quantity + "|i> <n|" + name + "|n>";
        // A price beyond the doubles at this rate is none.
        if (const double pln = row.price ? PlnOf(*row.price, rate, order.pricesGross) : 0;
            row.price && std::isfinite(pln))
            line += " <c|" + QString::fromStdString(WritePrice(pln)) + "|c>";
        QStringList synonyms;
        if (const QString code = ShopCodeOf(order, row); !code.isEmpty()) synonyms.push_back(code);
        if (!row.partNumber.isEmpty() && row.partNumber.compare(name, Qt::CaseInsensitive) != 0)
            synonyms.push_back(row.partNumber);
        if (!synonyms.isEmpty()) line += " <s|" + synonyms.join(' ') + "|s>";
        if (!row.description.isEmpty()) line += " <o|" + row.description + "|o>";
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace wm
