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
    TextsChanged(kind, index);
}

void LineList::TextsChanged(NamesChange::Kind kind, size_t index) {
    // Nothing before a reset can be followed across it; past the most kept,
    // the older half goes at once.
    if (kind == NamesChange::Reset) textsChanges_.clear();
    if (textsChanges_.size() == MostTextsChanges)
        textsChanges_.erase(textsChanges_.begin(),
                            textsChanges_.begin() +
                                static_cast<std::ptrdiff_t>(MostTextsChanges / 2));
    textsChanges_.push_back({textsVersion_, version_, kind, index});
    textsVersion_ = version_;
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

void LineList::Rewritten() {
    Touch();
    NamesChanged(NamesChange::Reset, 0);
    if (!index_.Built()) return;
    index_.Clear();
    // A large list gets it beside the work that follows, a small one at the
    // next lookup.
    prepareIndex();
}

void LineList::AppendMany(const std::vector<std::string_view>& lines) {
    building_.Wait();
    lines_.reserve(lines_.size() + lines.size());
    for (const std::string_view line : lines)
        lines_.push_back(line);
    Rewritten();
}

void LineList::RemoveLast(size_t count) {
    building_.Wait();
    for (size_t k = 0; k < count; ++k)
        lines_.remove(lines_.size() - 1);
    Rewritten();
}

void LineList::replace(size_t index, std::string_view line) {
    building_.Wait();
    // Readable until the next change, so through the index's update too.
    const std::string_view old = lines_.replace(index, line);
    Touch();
    const std::string_view now = lines_[index];
    const std::string_view oldName = TagValue(old, 'n');
    const std::string_view newName = TagValue(now, 'n');
    const std::string_view oldSynonyms = TagValue(old, 's');
    const std::string_view newSynonyms = TagValue(now, 's');
    // Where a text stands in its line; an empty one stands nowhere.
    const auto place = [](std::string_view text, std::string_view line) {
        return text.empty() ? 0 : text.data() - line.data();
    };
    if (oldName != newName || oldSynonyms != newSynonyms)
        NamesChanged(NamesChange::Replace, index);
    else if (place(oldName, old) != place(newName, now) ||
             place(oldSynonyms, old) != place(newSynonyms, now))
        TextsChanged(NamesChange::Replace, index);
    if (index_.Built()) index_.Replaced(lines_, index, old);
}

void LineList::remove(size_t index) {
    building_.Wait();
    const std::string_view old = lines_.remove(index);
    Touch();
    NamesChanged(NamesChange::Remove, index);
    if (index_.Built()) index_.Removed(lines_, index, old);
}

void LineList::insert(size_t index, std::string_view line) {
    building_.Wait();
    lines_.insert(index, line);
    Touch();
    NamesChanged(NamesChange::Insert, index);
    if (index_.Built()) index_.Inserted(lines_, index);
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
