#include "store/kindindex.h"

#include "store/codepage.h"
#include "store/largepages.h"
#include "store/tagged.h"

#include <algorithm>

namespace wm {
namespace {

uint32_t Finish(uint64_t h) {
    // Spreads FNV's weak low bits over the word before they pick a slot.
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return static_cast<uint32_t>(h);
}

// FNV-1a of the bytes as the map gives them.
template <typename Map> uint32_t Hash(std::string_view text, const Map& map) {
    uint64_t h = 0xcbf29ce484222325ULL;
    for (const char c : text)
        h = (h ^ map(static_cast<unsigned char>(c))) * 0x100000001b3ULL;
    return Finish(h);
}

uint32_t HashLowered(std::string_view lowered) {
    return Hash(lowered, [](unsigned char c) { return c; });
}

std::string_view NameOf(std::string_view line) {
    return TagValue(line, 'n');
}

// Ten slots for every seven names: a lookup of a name not held probes a few
// slots, mostly within one cache line. Past four taken in five the probes
// grow long, and the table grows by half.
size_t SlotsFor(size_t names) {
    return names * 10 / 7 + 16;
}

bool Full(size_t used, size_t capacity) {
    return used * 5 > capacity * 4;
}

} // namespace

uint32_t HashLowering(std::string_view name) {
    const auto& lower = LowerMap();
    return Hash(name, [&](unsigned char c) { return lower[c]; });
}

bool SameLowered(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    const auto& map = LowerMap();
    for (size_t k = 0; k < a.size(); ++k)
        if (map[static_cast<unsigned char>(a[k])] != map[static_cast<unsigned char>(b[k])])
            return false;
    return true;
}

void KindNameIndex::Clear() {
    slots_.clear();
    slots_.shrink_to_fit();
    used_ = 0;
    built_ = false;
}

void KindNameIndex::Build(const PackedLines& lines) {
    slots_.clear();
    ReserveInLargePages(slots_, SlotsFor(lines.size()));
    slots_.assign(SlotsFor(lines.size()), Slot{});
    used_ = 0;
    built_ = true;
    // The table is far larger than the cache, and waiting for each line's
    // slot in turn was most of the build: the hashes of a batch of lines are
    // made first, their slots fetched meanwhile, then the lines put in.
    constexpr size_t batchSize = 32;
    uint32_t hashes[batchSize];
    std::string_view names[batchSize];
    for (size_t first = 0; first < lines.size(); first += batchSize) {
        const size_t count = std::min(batchSize, lines.size() - first);
        for (size_t k = 0; k < count; ++k) {
            names[k] = NameOf(lines[first + k]);
            hashes[k] = HashLowering(names[k]);
#if defined(__GNUC__) || defined(__clang__)
            __builtin_prefetch(&slots_[Home(hashes[k])]);
#endif
        }
        for (size_t k = 0; k < count; ++k)
            Insert(lines, first + k, names[k], hashes[k]);
    }
}

size_t KindNameIndex::SlotPointingAt(uint32_t hash, size_t line) const {
    for (size_t s = Home(hash); slots_[s].line != 0; s = Next(s))
        if (slots_[s].line - 1 == line) return s;
    return slots_.size();
}

int KindNameIndex::Find(const PackedLines& lines, std::string_view lowered) const {
    const uint32_t hash = HashLowered(lowered);
    for (size_t s = Home(hash); slots_[s].line != 0; s = Next(s))
        if (slots_[s].hash == hash && LowersTo(NameOf(lines[slots_[s].line - 1]), lowered))
            return static_cast<int>(slots_[s].line - 1);
    return -1;
}

void KindNameIndex::Insert(const PackedLines& lines, size_t line) {
    const std::string_view name = NameOf(lines[line]);
    Insert(lines, line, name, HashLowering(name));
}

void KindNameIndex::Insert(const PackedLines& lines, size_t line, std::string_view name,
                           uint32_t hash) {
    if (Full(used_ + 1, slots_.size())) Grow();
    size_t s = Home(hash);
    for (; slots_[s].line != 0; s = Next(s)) {
        Slot& slot = slots_[s];
        if (slot.hash == hash && SameLowered(NameOf(lines[slot.line - 1]), name)) {
            if (slot.line - 1 > line) slot.line = static_cast<uint32_t>(line + 1);
            return;
        }
    }
    slots_[s] = Slot{hash, static_cast<uint32_t>(line + 1)};
    ++used_;
}

void KindNameIndex::MoveOn(const PackedLines& lines, size_t slot, std::string_view name,
                           size_t from) {
    for (size_t line = from; line < lines.size(); ++line) {
        if (SameLowered(NameOf(lines[line]), name)) {
            slots_[slot].line = static_cast<uint32_t>(line + 1);
            return;
        }
    }
    Erase(slot);
}

void KindNameIndex::Erase(size_t slot) {
    // Linear probing: later entries of the run move back into the hole when
    // their home slot does not lie between the hole and themselves.
    size_t hole = slot;
    for (size_t s = Next(hole); slots_[s].line != 0; s = Next(s)) {
        const size_t home = Home(slots_[s].hash);
        const bool stays = hole <= s ? (hole < home && home <= s) : (hole < home || home <= s);
        if (!stays) {
            slots_[hole] = slots_[s];
            hole = s;
        }
    }
    slots_[hole] = Slot{};
    --used_;
}

void KindNameIndex::Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.size() * 3 / 2 + 16, Slot{});
    for (const Slot& slot : old) {
        if (slot.line == 0) continue;
        size_t s = Home(slot.hash);
        while (slots_[s].line != 0)
            s = Next(s);
        slots_[s] = slot;
    }
}

void KindNameIndex::Appended(const PackedLines& lines) {
    Insert(lines, lines.size() - 1);
}

void KindNameIndex::Replaced(const PackedLines& lines, size_t index, std::string_view oldLine) {
    const std::string_view oldName = NameOf(oldLine);
    if (SameLowered(NameOf(lines[index]), oldName)) return;
    // A line is the first of its own name only, so a slot pointing at it is
    // its old name's; the old name is then first held further on, if at all.
    const size_t slot = SlotPointingAt(HashLowering(oldName), index);
    if (slot < slots_.size()) MoveOn(lines, slot, oldName, index + 1);
    Insert(lines, index);
}

void KindNameIndex::Inserted(const PackedLines& lines, size_t index) {
    for (Slot& s : slots_)
        if (s.line > index) ++s.line;
    // An earlier line of its name keeps its slot; a later one gives it up.
    Insert(lines, index);
}

void KindNameIndex::Removed(const PackedLines& lines, size_t index, std::string_view oldLine) {
    const std::string_view oldName = NameOf(oldLine);
    // Found before the lines after it move up, while it alone points there.
    const size_t slot = SlotPointingAt(HashLowering(oldName), index);
    for (Slot& s : slots_)
        if (s.line > index + 1) --s.line;
    if (slot < slots_.size()) MoveOn(lines, slot, oldName, index);
}

} // namespace wm
