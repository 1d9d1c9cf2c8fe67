#include "store/merge.h"

#include "store/codepage.h"
#include "store/kindindex.h"
#include "store/tagged.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <stdexcept>

namespace wm {
namespace {

// No line on that side.
constexpr uint32_t None = UINT32_MAX;
// A line of mine whose kind theirs holds too, so it takes its place there.
constexpr uint32_t InTheirs = None - 1;

enum Side : uint8_t { BaseSide, TheirsSide, MineSide };
using Heads = std::array<uint32_t, 3>;

std::string_view KeyOf(std::string_view line) {
    return Trim(TagValue(line, 'n'));
}

// Every key met on any side, numbered as first met, in an open-addressed
// table: a million kinds cost no allocation each. Keys are compared
// lower-cased in place, never copied.
class KeyTable {
public:
    explicit KeyTable(size_t expected) : slots_(expected * 10 / 7 + 16) {}

    // Fetches the slot a key of the hash starts from, ahead of its Number.
    void Prefetch(uint32_t hash) const {
#if defined(__GNUC__) || defined(__clang__)
        __builtin_prefetch(&slots_[Home(hash)]);
#endif
    }
    // The key's number, a new one when it is new.
    uint32_t Number(std::string_view key, uint32_t hash) {
        size_t s = Home(hash);
        for (; slots_[s].key != 0; s = Next(s))
            if (slots_[s].hash == hash && SameLowered(keys_[slots_[s].key - 1], key))
                return slots_[s].key - 1;
        keys_.push_back(key);
        slots_[s] = Slot{hash, static_cast<uint32_t>(keys_.size())};
        if (keys_.size() * 5 > slots_.size() * 4) Grow();
        return static_cast<uint32_t>(keys_.size() - 1);
    }

private:
    struct Slot {
        uint32_t hash = 0;
        uint32_t key = 0; // its number + 1; 0 for an empty slot
    };

    size_t Home(uint32_t hash) const {
        return (uint64_t{hash} * slots_.size()) >> 32;
    }
    size_t Next(size_t slot) const {
        return slot + 1 == slots_.size() ? 0 : slot + 1;
    }
    void Grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.size() * 3 / 2 + 16, Slot{});
        for (const Slot& slot : old) {
            if (slot.key == 0) continue;
            size_t s = Home(slot.hash);
            while (slots_[s].key != 0)
                s = Next(s);
            slots_[s] = slot;
        }
    }

    std::vector<Slot> slots_;
    std::vector<std::string_view> keys_;
};

// Links each line of a side to the next line of its key there; heads holds,
// by key, the first line of each side. Walked from the end, so each key's
// chain comes out in the side's order.
template <class Lines>
std::vector<uint32_t> Chain(const Lines& lines, Side side, KeyTable& keys,
                            std::vector<Heads>& heads) {
    if (lines.size() >= InTheirs) throw std::length_error("Zbyt wiele rodzajów do scalenia");
    std::vector<uint32_t> next(lines.size());
    // The table is far larger than the cache, and waiting for each key's slot
    // in turn was most of the time: a batch of keys is hashed first, their
    // slots fetched meanwhile, then the keys numbered.
    constexpr size_t batchSize = 32;
    std::array<std::string_view, batchSize> batch;
    std::array<uint32_t, batchSize> hashes{};
    for (size_t end = lines.size(); end > 0;) {
        const size_t count = std::min(batchSize, end);
        for (size_t k = 0; k < count; ++k) {
            batch[k] = KeyOf(lines[end - 1 - k]);
            hashes[k] = HashLowering(batch[k]);
            keys.Prefetch(hashes[k]);
        }
        for (size_t k = 0; k < count; ++k) {
            const size_t i = end - 1 - k;
            const uint32_t key = keys.Number(batch[k], hashes[k]);
            if (key == heads.size()) heads.push_back({None, None, None});
            next[i] = heads[key][side];
            heads[key][side] = static_cast<uint32_t>(i);
        }
        end -= count;
    }
    return next;
}

template <class Lines> std::optional<std::string_view> LineAt(const Lines& lines, uint32_t index) {
    if (index == None) return std::nullopt;
    return lines[index];
}

std::optional<std::string> Copy(std::optional<std::string_view> line) {
    if (!line) return std::nullopt;
    return std::string(*line);
}

} // namespace

StockMerge::StockMerge(const std::vector<std::string_view>& base, const PackedLines& theirs,
                       const PackedLines& mine)
    : theirs_(&theirs), mine_(&mine) {
    const size_t most = std::max({base.size(), theirs.size(), mine.size()});
    KeyTable keys(most);
    std::vector<Heads> heads;
    heads.reserve(most);
    const std::vector<uint32_t> nextBase = Chain(base, BaseSide, keys, heads);
    const std::vector<uint32_t> nextTheirs = Chain(theirs, TheirsSide, keys, heads);
    const std::vector<uint32_t> nextMine = Chain(mine, MineSide, keys, heads);

    // The n-th line of a key on each side make one kind; each kind is found
    // from its line in theirs, or, when theirs lacks it, from its line in mine.
    std::vector<uint32_t> theirsBase(theirs.size());
    std::vector<uint32_t> theirsMine(theirs.size());
    std::vector<uint32_t> mineBase(mine.size(), InTheirs);
    const auto advance = [](uint32_t line, const std::vector<uint32_t>& next) {
        return line == None ? None : next[line];
    };
    for (const Heads& head : heads) {
        uint32_t b = head[BaseSide];
        uint32_t t = head[TheirsSide];
        uint32_t m = head[MineSide];
        for (; b != None || t != None || m != None;
             b = advance(b, nextBase), t = advance(t, nextTheirs), m = advance(m, nextMine)) {
            if (t != None) {
                theirsBase[t] = b;
                theirsMine[t] = m;
            } else if (m != None) {
                mineBase[m] = b;
            }
        }
    }

    steps_.reserve(theirs.size() + mine.size() / 64);
    for (size_t t = 0; t < theirs.size(); ++t)
        Decide(base, theirsBase[t], static_cast<uint32_t>(t), theirsMine[t]);
    for (size_t m = 0; m < mine.size(); ++m)
        if (mineBase[m] != InTheirs) Decide(base, mineBase[m], None, static_cast<uint32_t>(m));
    if (minesMatched_ != mine.size()) takesTheirs_ = true;
}

void StockMerge::Decide(const std::vector<std::string_view>& base, uint32_t inBase,
                        uint32_t inTheirs, uint32_t inMine) {
    const std::optional<std::string_view> b = LineAt(base, inBase);
    const std::optional<std::string_view> t = LineAt(*theirs_, inTheirs);
    const std::optional<std::string_view> m = LineAt(*mine_, inMine);
    // A side's absence is its line too: deleted, or never added.
    if (m == b || t == m) {
        if (t) steps_.push_back({inTheirs, Source::Theirs});
        Emitted(t);
    } else if (t == b) {
        if (m) steps_.push_back({inMine, Source::Mine});
        Emitted(m);
    } else {
        steps_.push_back({static_cast<uint32_t>(conflicts_.size()), Source::Conflict});
        const std::string_view name = TagValue(m ? *m : *t, 'n');
        conflicts_.push_back({std::string(name), Copy(b), Copy(m), Copy(t)});
        Emitted(m);
    }
}

void StockMerge::Emitted(std::optional<std::string_view> line) {
    if (!line || takesTheirs_) return;
    if (minesMatched_ < mine_->size() && (*mine_)[minesMatched_] == *line)
        ++minesMatched_;
    else
        takesTheirs_ = true;
}

PackedLines StockMerge::Result(ConflictChoice choice) const {
    PackedLines result;
    result.reserve(steps_.size());
    for (const Step& step : steps_) {
        switch (step.source) {
        case Source::Theirs:
            result.push_back((*theirs_)[step.index]);
            break;
        case Source::Mine:
            result.push_back((*mine_)[step.index]);
            break;
        case Source::Conflict: {
            const MergeConflict& conflict = conflicts_[step.index];
            const auto& line = choice == ConflictChoice::Mine ? conflict.mine : conflict.theirs;
            if (line) result.push_back(*line);
            break;
        }
        }
    }
    return result;
}

namespace {

struct Field {
    char key;
    const char16_t* label;
    bool quoted; // a text, whose ends the user should see
};

constexpr std::array<Field, 6> Fields = {{{'n', u"nazwa", true},
                                          {'i', u"stan", false},
                                          {'u', u"użyte", false},
                                          {'s', u"synonimy", true},
                                          {'o', u"opis", true},
                                          {'c', u"cena", false}}};

// A side's values that differ from the other's (from the base's when the
// other lacks the kind).
QString SideValues(const std::optional<std::string>& line,
                   const std::optional<std::string>& compared) {
    if (!line) return QStringLiteral(u"usunięty");
    QStringList parts;
    for (const Field& field : Fields) {
        const std::string_view value = TagValue(*line, field.key);
        if (compared && TagValue(*compared, field.key) == value) continue;
        const QString shown = ToUnicode(value);
        parts << QString::fromUtf16(field.label) + u' ' +
                     (field.quoted ? QStringLiteral(u"„") + shown + QStringLiteral(u"”") : shown);
    }
    // The same values written otherwise: blanks, the fields' order, other fields.
    if (parts.isEmpty()) return QStringLiteral(u"inny zapis wiersza");
    return parts.join(QStringLiteral(", "));
}

} // namespace

QString DescribeConflict(const MergeConflict& conflict) {
    return ToUnicode(conflict.name) + QStringLiteral(u" — w tym oknie: ") +
           SideValues(conflict.mine, conflict.theirs ? conflict.theirs : conflict.base) +
           QStringLiteral(u"; w pliku: ") +
           SideValues(conflict.theirs, conflict.mine ? conflict.mine : conflict.base);
}

} // namespace wm
