#include "kinds/kindeditor.h"

#include "store/codepage.h"
#include "store/numbers.h"
#include "store/tagged.h"

#include <algorithm>

namespace wm {
namespace {

// The characters of the typed text that the code page cannot hold, each once.
QString Unencodable(const QString& typed, std::string_view encoded) {
    QString found;
    size_t out = 0;
    for (qsizetype i = 0; i < typed.size(); ++i, ++out) {
        QString character(typed.at(i));
        if (typed.at(i).isHighSurrogate() && i + 1 < typed.size() &&
            typed.at(i + 1).isLowSurrogate())
            character += typed.at(++i);
        // FromUnicode writes 0x1A for each character it cannot hold.
        if (encoded[out] == '\x1A' && character != QChar(0x1A) && !found.contains(character)) {
            if (!found.isEmpty()) found += ' ';
            found += character;
        }
    }
    return found;
}

// Why the stored value would not read back as typed, or the empty text.
QString Refusal(const QString& fieldName, const QString& typed, std::string_view encoded,
                std::string_view stored) {
    // A line break would split the stock file's line, a zero byte would end
    // the file when it is read again.
    if (stored.find_first_of("\r\n") != std::string_view::npos)
        return QString("Pole %1 nie może zawierać znaku końca linii!").arg(fieldName);
    if (stored.find('\0') != std::string_view::npos)
        return QString("Pole %1 nie może zawierać znaku o kodzie 0!").arg(fieldName);
    const QString lost = Unencodable(typed, encoded);
    if (!lost.isEmpty())
        return QString("Pole %1 zawiera znaki, których nie można zapisać w pliku magazynu: %2")
            .arg(fieldName, lost);
    const std::string_view marker = FindMarker(stored);
    if (!marker.empty())
        return QString("Pole %1 nie może zawierać znacznika \"%2\"!")
            .arg(fieldName, ToUnicode(marker));
    return {};
}

} // namespace

EditorValue EditorText(const QString& fieldName, const QString& typed) {
    const std::string encoded = FromUnicode(typed);
    EditorValue value{std::string(Trim(encoded)), {}};
    value.refusal = Refusal(fieldName, typed, encoded, value.stored);
    return value;
}

std::string JoinDescription(std::string_view memoText) {
    std::string joined;
    joined.reserve(memoText.size() + 1);
    size_t start = 0;
    while (start < memoText.size()) {
        const size_t end = std::min(memoText.find('\n', start), memoText.size());
        joined.append(memoText.substr(start, end - start));
        joined += ' ';
        start = end + 1;
    }
    return joined;
}

EditorValue EditorDescription(const QString& memoText) {
    const std::string encoded = FromUnicode(memoText);
    EditorValue value{JoinDescription(encoded), {}};
    value.refusal = Refusal("Opis", memoText, encoded, value.stored);
    return value;
}

QString NormalisePrice(const QString& typed) {
    qsizetype begin = 0;
    qsizetype end = typed.size();
    while (begin < end && typed.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && typed.at(end - 1).unicode() <= 32)
        --end;
    QString text = typed.mid(begin, end - begin);
    text.replace('.', ',');
    return text.isEmpty() ? QStringLiteral("0") : text;
}

std::optional<std::string> StoredPrice(const QString& normalised) {
    bool lossy = false;
    const std::string bytes = FromUnicode(normalised, &lossy);
    if (lossy) return std::nullopt;
    const std::optional<double> price = TryReadFrac(bytes);
    if (!price) return std::nullopt;
    return WriteFrac(*price);
}

bool PriceKeyPasses(QChar key) {
    const char16_t c = key.unicode();
    return (c >= '0' && c <= '9') || c == '.' || c == ',' || c == 8;
}

} // namespace wm
