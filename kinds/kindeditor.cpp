/*
 * Turns the typed fields of a kind into the bytes its line will hold, or into the reason they
 * cannot be held. Texts are encoded first, then trimmed or joined, and only then checked, so the
 * checks see what would be stored. Prices and minimums are read as numbers and written out again,
 * so equal numbers are stored alike; there a missing result stands for the refusal. Nothing is
 * kept between calls.
 */
#include "kinds/kindeditor.h"

#include "store/codepage.h"
#include "store/numbers.h"
#include "store/tagged.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QUrl>
#include <algorithm>

namespace wm {
namespace {

// The typed text in the code page, with the characters it cannot hold, each
// once, in the order typed.
struct Encoded {
    std::string bytes;
    QString lost;
};

Encoded Encode(const QString& typed) {
    Encoded encoded;
    // A pasted text can hold thousands of distinct such characters.
    QSet<char32_t> seen;
    encoded.bytes = FromUnicode(typed, '\x1A', [&](QStringView character) {
        // The set holds whole code points, since a character beyond U+FFFF takes two UTF-16 units.
        const char32_t code = character.toUcs4().value(0);
        if (seen.contains(code)) return;
        seen.insert(code);
        if (!encoded.lost.isEmpty()) encoded.lost += ' ';
        encoded.lost += character;
    });
    return encoded;
}

// Why the stored value would not read back as typed, or the empty text.
QString Refusal(const QString& fieldName, const QString& lost, std::string_view stored) {
    // A line break would split the stock file's line, a zero byte would end
    // the file when it is read again.
    if (stored.find_first_of("\r\n") != std::string_view::npos)
        return QString("Pole %1 nie może zawierać znaku końca linii!").arg(fieldName);
    if (stored.find('\0') != std::string_view::npos)
        return QString("Pole %1 nie może zawierać znaku o kodzie 0!").arg(fieldName);
    // Judged by the list and not by the bytes: trimming may have taken a 0x1A off an end of the
    // stored text, and the character would vanish unnoticed.
    if (!lost.isEmpty())
        return QString("Pole %1 zawiera znaki, których nie można zapisać w pliku magazynu: %2")
            .arg(fieldName, lost);
    // Without escaping, a marker inside the value would read back as one of the line's own.
    const std::string_view marker = FindMarker(stored);
    if (!marker.empty())
        return QString("Pole %1 nie może zawierać znacznika „%2”!")
            .arg(fieldName, ToUnicode(marker));
    return {};
}

} // namespace

// An empty text is not refused here; a caller that needs one filled, such as a name, tests stored
// itself.
EditorValue EditorText(const QString& fieldName, const QString& typed) {
    const Encoded encoded = Encode(typed);
    EditorValue value{std::string(Trim(encoded.bytes)), {}};
    value.refusal = Refusal(fieldName, encoded.lost, value.stored);
    return value;
}

std::string JoinDescription(std::string_view memoText) {
    std::string joined;
    // One byte more than the text, for the blank after a last line without a line feed: a, line
    // feed, b is three bytes and becomes "a b ", four.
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
    const Encoded encoded = Encode(memoText);
    EditorValue value{JoinDescription(encoded.bytes), {}};
    value.refusal = Refusal("Opis", encoded.lost, value.stored);
    return value;
}

bool NameOfAnotherKind(const LineList& stock, const QString& typed, std::optional<size_t> own) {
    bool lossy = false;
    const std::string name = FromUnicode(typed, &lossy);
    if (lossy) return false;
    const int found = FindKindIndex(stock, name);
    // The sign is tested before the cast, which would turn -1 into a huge index that differs from
    // any own.
    return found >= 0 && (!own || static_cast<size_t>(found) != *own);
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
    // Sees one key at a time, so 1,,2 gets through; StoredPrice judges the whole text.
    return (c >= '0' && c <= '9') || c == '.' || c == ',' || c == 8;
}

std::optional<std::string> StoredMinimum(const QString& typed) {
    bool lossy = false;
    const std::string bytes = FromUnicode(typed, &lossy);
    if (lossy) return std::nullopt;
    const std::string_view trimmed = Trim(bytes);
    if (trimmed.empty()) return std::string();
    const std::optional<int32_t> minimum = TryReadWhole(trimmed);
    // A text such as -5 can read as a whole number, so the sign needs a test of its own.
    if (!minimum || *minimum < 0) return std::nullopt;
    return WriteWhole(*minimum);
}

DatasheetTarget DatasheetTargetOf(const QString& datasheet, const QString& stockFolder) {
    const QString typed = datasheet.trimmed();
    if (typed.startsWith("http://", Qt::CaseInsensitive) ||
        typed.startsWith("https://", Qt::CaseInsensitive))
        return {typed, {}};
    // An absolute path stays as it is; ../pdf/a.pdf taken from /stock/main becomes
    // /stock/pdf/a.pdf. A folder fails the test below and is reported as missing.
    const QString path = QDir::cleanPath(QDir(stockFolder).absoluteFilePath(typed));
    if (!QFileInfo(path).isFile()) return {{}, QDir::toNativeSeparators(path)};
    return {QUrl::fromLocalFile(path).toString(), {}};
}

} // namespace wm
