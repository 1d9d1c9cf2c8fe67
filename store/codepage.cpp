/*
 * Converts text between windows-1250 bytes and Unicode, and lower-cases and trims it as bytes. The
 * conversions and the lower-casing share one set of tables, built on first use and constant
 * afterwards. Each byte stands for one UTF-16 unit, so lower-casing and decoding keep the length.
 */
#include "store/codepage.h"

#include <QHash>
#include <QStringDecoder>

namespace wm {
namespace {

struct CodePage {
    std::array<char16_t, 256> toUnicode{};
    QHash<char16_t, unsigned char> fromUnicode;
    std::array<unsigned char, 256> lower{};

    // Two passes, because lower-casing goes through Unicode and back and so needs fromUnicode
    // complete. Byte 0xA3 (Ł) decodes to U+0141, lowers to U+0142 and returns as 0xB3 (ł).
    CodePage() {
        QStringDecoder decoder("windows-1250");
        for (int b = 0; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            const QString u = decoder.decode(QByteArrayView(&byte, 1));
            toUnicode[b] = u.isEmpty() ? char16_t(b) : u.at(0).unicode();
            // Insert overwrites, so if two bytes decode to one character, the higher byte is the
            // one it encodes to.
            fromUnicode.insert(toUnicode[b], static_cast<unsigned char>(b));
        }
        for (int b = 0; b < 256; ++b) {
            const char16_t lowered = QChar(toUnicode[b]).toLower().unicode();
            const auto it = fromUnicode.constFind(lowered);
            // A character whose lower-case form has no byte keeps its own byte.
            lower[b] = it != fromUnicode.cend() ? it.value() : static_cast<unsigned char>(b);
        }
    }
};

const CodePage& Table() {
    static const CodePage table;
    return table;
}

} // namespace

const std::array<unsigned char, 256>& LowerMap() {
    return Table().lower;
}

const std::array<char16_t, 256>& UnicodeMap() {
    return Table().toUnicode;
}

void LowerInPlace(std::string& text) {
    const auto& map = LowerMap();
    for (char& c : text)
        c = static_cast<char>(map[static_cast<unsigned char>(c)]);
}

std::string Lower(std::string_view text) {
    std::string result(text);
    LowerInPlace(result);
    return result;
}

// Only the first argument is mapped: "Ab" matches "ab" but never "AB".
bool LowersTo(std::string_view text, std::string_view lowered) {
    if (text.size() != lowered.size()) return false;
    const auto& map = LowerMap();
    for (size_t k = 0; k < text.size(); ++k)
        if (map[static_cast<unsigned char>(text[k])] != static_cast<unsigned char>(lowered[k]))
            return false;
    return true;
}

// The result points into the caller's text and must not outlive it. Compared as unsigned, bytes
// from 128 up are kept.
std::string_view Trim(std::string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 32)
        ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32)
        --end;
    return text.substr(begin, end - begin);
}

QString ToUnicode(std::string_view bytes) {
    const auto& table = Table().toUnicode;
    // May start uninitialized because the loop fills every position.
    QString result(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = result.data();
    for (size_t i = 0; i < bytes.size(); ++i)
        out[i] = QChar(table[static_cast<unsigned char>(bytes[i])]);
    return result;
}

std::string FromUnicode(const QString& text, char lostByte,
                        const std::function<void(QStringView)>& onLost) {
    const auto& map = Table().fromUnicode;
    std::string result;
    result.reserve(static_cast<size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const auto it = map.constFind(c.unicode());
        if (it != map.cend()) {
            result.push_back(static_cast<char>(it.value()));
            continue;
        }
        result.push_back(lostByte);
        // One replacement per character, not per UTF-16 unit.
        const qsizetype width =
            c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
        if (onLost) onLost(QStringView(text).mid(i, width));
        // The loop's own step covers one unit, so a surrogate pair skips one more: "a", an emoji
        // and "b" give three bytes.
        i += width - 1;
    }
    return result;
}

std::string FromUnicode(const QString& text, bool* lossy) {
    bool anyLost = false;
    std::string result = FromUnicode(text, '\x1A', [&](QStringView) { anyLost = true; });
    // Written on success too, so the caller need not preset it.
    if (lossy) *lossy = anyLost;
    return result;
}

} // namespace wm
