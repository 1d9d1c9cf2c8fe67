#include "catalogue/kindorder.h"

#include "catalogue/collation.h"
#include "store/codepage.h"
#include "store/tagged.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <unicode/ucol.h>

namespace wm {
namespace {

// ICU's collator set as QCollator sets its own, so its sort keys are the same
// bytes; they go one after another into one buffer instead of one allocation
// each, which at a million names halves the time to order them.
class FlatCollator {
public:
    explicit FlatCollator(const QCollator& like) {
        UErrorCode status = U_ZERO_ERROR;
        const QByteArray locale = like.locale().bcp47Name().replace('-', '_').toLatin1();
        collator_ = ucol_open(locale.constData(), &status);
        ucol_setAttribute(collator_, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
        ucol_setAttribute(collator_, UCOL_STRENGTH,
                          like.caseSensitivity() == Qt::CaseInsensitive ? UCOL_SECONDARY
                                                                        : UCOL_DEFAULT_STRENGTH,
                          &status);
        ucol_setAttribute(collator_, UCOL_NUMERIC_COLLATION,
                          like.numericMode() ? UCOL_ON : UCOL_OFF, &status);
        ucol_setAttribute(collator_, UCOL_ALTERNATE_HANDLING,
                          like.ignorePunctuation() ? UCOL_SHIFTED : UCOL_NON_IGNORABLE, &status);
        ok_ = U_SUCCESS(status);
    }
    ~FlatCollator() { ucol_close(collator_); }
    FlatCollator(const FlatCollator&) = delete;
    FlatCollator& operator=(const FlatCollator&) = delete;

    bool Ok() const { return ok_; }

    // Appends the name's key with its closing zero; gives its first 8 bytes,
    // zeros past its end, as a number that orders as the bytes do.
    uint64_t AppendKey(std::string_view name, std::string& keys) {
        const QString text = ToUnicode(name);
        const auto* chars = reinterpret_cast<const UChar*>(text.utf16());
        const auto size = static_cast<int32_t>(text.size());
        int32_t length = ucol_getSortKey(collator_, chars, size, buffer_.data(),
                                         static_cast<int32_t>(buffer_.size()));
        if (length > static_cast<int32_t>(buffer_.size())) {
            buffer_.resize(static_cast<size_t>(length));
            length = ucol_getSortKey(collator_, chars, size, buffer_.data(), length);
        }
        uint64_t prefix = 0;
        for (int32_t k = 0; k < 8; ++k)
            prefix = (prefix << 8) | (k < length ? buffer_[static_cast<size_t>(k)] : 0);
        keys.append(reinterpret_cast<const char*>(buffer_.data()), static_cast<size_t>(length));
        return prefix;
    }

private:
    UCollator* collator_ = nullptr;
    bool ok_ = false;
    std::vector<uint8_t> buffer_ = std::vector<uint8_t>(256);
};

} // namespace

std::vector<uint32_t> CollationOrder(const std::vector<std::string_view>& names) {
    const KindCollation& collation = KindCollation::Instance();
    std::vector<uint32_t> order(names.size());
    std::iota(order.begin(), order.end(), 0u);
    FlatCollator collator(collation.Collator());
    if (!collator.Ok()) {
        std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
            return collation.Compare(names[a], names[b]) < 0;
        });
        return order;
    }
    struct Entry {
        uint64_t prefix;
        uint32_t offset;
        uint32_t index;
    };
    std::string keys;
    std::vector<Entry> entries;
    entries.reserve(names.size());
    for (uint32_t i = 0; i < names.size(); ++i) {
        const auto offset = static_cast<uint32_t>(keys.size());
        entries.push_back({collator.AppendKey(names[i], keys), offset, i});
    }
    // A key holds no zero but its last byte, so a zero in the prefix ends it.
    const char* base = keys.data();
    std::sort(entries.begin(), entries.end(), [base](const Entry& a, const Entry& b) {
        if (a.prefix != b.prefix) return a.prefix < b.prefix;
        if ((a.prefix & 0xFF) != 0) {
            const int c = std::strcmp(base + a.offset + 8, base + b.offset + 8);
            if (c != 0) return c < 0;
        }
        return a.index < b.index;
    });
    for (size_t i = 0; i < entries.size(); ++i)
        order[i] = entries[i].index;
    return order;
}

std::vector<uint32_t> KindListOrder(const LineList& lines) {
    std::vector<std::string_view> names;
    names.reserve(lines.size());
    for (const std::string& line : lines.lines())
        names.push_back(TagValue(line, 'n'));
    return CollationOrder(names);
}

void SortKindNames(std::vector<std::string>& names) {
    const std::vector<uint32_t> order =
        CollationOrder(std::vector<std::string_view>(names.begin(), names.end()));
    std::vector<std::string> sorted;
    sorted.reserve(names.size());
    for (const uint32_t index : order)
        sorted.push_back(std::move(names[index]));
    names = std::move(sorted);
}

} // namespace wm
