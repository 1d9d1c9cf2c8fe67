#include "store/stocklines.h"

#include "store/codepage.h"
#include "store/tagged.h"

#include <utility>

namespace wm {
namespace {

// Unique across all lists, so a cache keyed by version never mistakes a new
// list for an old one at the same address.
uint64_t NextVersion() {
    static uint64_t counter = 0;
    return ++counter;
}

// A stock this large gets its name index built beside the work of showing
// it, instead of at the first lookup.
constexpr size_t IndexBesideFrom = 100000;

} // namespace

void LineList::Touch() {
    version_ = NextVersion();
}

void LineList::NamesChanged(NamesChange::Kind kind, size_t index) {
    namesChange_ = {namesVersion_, version_, kind, index};
    namesVersion_ = version_;
}

void LineList::clear() {
    building_.Wait();
    lines_.clear();
    Touch();
    NamesChanged(NamesChange::Reset, 0);
    index_.Clear();
}

PackedLines LineList::release() {
    building_.Wait();
    PackedLines lines = std::move(lines_);
    clear();
    return lines;
}

void LineList::assign(PackedLines lines) {
    building_.Wait();
    lines_ = std::move(lines);
    Touch();
    NamesChanged(NamesChange::Reset, 0);
    index_.Clear();
}

void LineList::prepareIndex() const {
    building_.Wait();
    if (index_.Built() || lines_.size() < IndexBesideFrom) return;
    // Every change and lookup waits for the thread, so until it ends the
    // lines are only read.
    building_.Start([this] {
        try {
            index_.Build(lines_);
        } catch (...) {
            // Built again at the first lookup.
            index_.Clear();
        }
    });
}

void LineList::append(std::string_view line) {
    building_.Wait();
    lines_.push_back(line);
    Touch();
    NamesChanged(NamesChange::Append, lines_.size() - 1);
    if (index_.Built()) index_.Appended(lines_);
}

void LineList::replace(size_t index, std::string_view line) {
    building_.Wait();
    // Readable until the next change, so through the index's update too.
    const std::string_view old = lines_.replace(index, line);
    Touch();
    const std::string_view now = lines_[index];
    if (TagValue(old, 'n') != TagValue(now, 'n') || TagValue(old, 's') != TagValue(now, 's'))
        NamesChanged(NamesChange::Replace, index);
    if (index_.Built()) index_.Replaced(lines_, index, old);
}

void LineList::remove(size_t index) {
    building_.Wait();
    const std::string_view old = lines_.remove(index);
    Touch();
    NamesChanged(NamesChange::Remove, index);
    if (index_.Built()) index_.Removed(lines_, index, old);
}

void LineList::insertFront(std::string_view line) {
    building_.Wait();
    lines_.insertFront(line);
    Touch();
    NamesChanged(NamesChange::Reset, 0);
    index_.Clear();
}

int FindKindIndex(const LineList& lines, std::string_view name) {
    lines.building_.Wait();
    if (!lines.index_.Built()) lines.index_.Build(lines.lines_);
    return lines.index_.Find(lines.lines_, Lower(Trim(name)));
}

} // namespace wm
