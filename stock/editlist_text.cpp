#include "stock/editlist_text.h"

#include "stock/editlist.h"
#include "store/codepage.h"

#include <QHash>
#include <QStringDecoder>
#include <algorithm>

namespace wm {
namespace {

void RemoveOldCodes(QString& line) {
    for (const std::string_view code : OldCodes) {
        const auto size = static_cast<qsizetype>(code.size());
        if (const qsizetype at = line.indexOf(QLatin1StringView(code.data(), size)); at >= 0)
            line.remove(at, size);
    }
}

// A lost character becomes a zero byte, which no typed line holds, so that a
// real U+001A stays 0x1A.
std::string EncodeLine(const QString& line) {
    return FromUnicode(line, '\0', {});
}

} // namespace

QStringList SplitMemoText(const QString& text) {
    if (text.isEmpty()) return {};
    QStringList lines = text.split('\n');
    if (text.endsWith('\n')) lines.removeLast();
    return lines;
}

QString JoinMemoText(const QStringList& lines) {
    QString text = lines.join('\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) text += '\n';
    return text;
}

std::vector<std::string> EncodeEditLines(const QStringList& memoLines) {
    std::vector<std::string> lines;
    lines.reserve(static_cast<size_t>(memoLines.size()));
    for (const QString& line : memoLines)
        lines.push_back(EncodeLine(line));
    return lines;
}

QStringList DecodeEditLines(const std::vector<std::string>& lines, const QStringList& memoLines) {
    // The typed form of every line with lost characters, keyed by its bytes,
    // both with old codes removed as the check removes them.
    QHash<QByteArray, QString> typed;
    for (const QString& memoLine : memoLines) {
        // The codes are ASCII, which the code page keeps byte for byte, so
        // removing them before encoding removes the same bytes.
        QString unicode = memoLine;
        RemoveOldCodes(unicode);
        const std::string bytes = EncodeLine(unicode);
        if (bytes.find('\0') == std::string::npos) continue;
        typed.insert(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), unicode);
    }
    QStringList result;
    result.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::string& line : lines) {
        if (line.find('\0') == std::string::npos) {
            result.push_back(ToUnicode(line));
            continue;
        }
        // The check put codes in front of the line; try each split point.
        QString shown;
        for (size_t codes = 0; codes <= line.size(); codes += 3) {
            const std::string_view rest = std::string_view(line).substr(codes);
            const auto it =
                typed.constFind(QByteArray(rest.data(), static_cast<qsizetype>(rest.size())));
            if (it != typed.cend()) {
                shown = ToUnicode(line.substr(0, codes)) + it.value();
                break;
            }
            const std::string_view code = rest.substr(0, 3);
            if (std::find(OldCodes.begin(), OldCodes.end(), code) == OldCodes.end()) {
                shown = ToUnicode(line).replace(QChar(0), QChar::ReplacementCharacter);
                break;
            }
        }
        result.push_back(shown);
    }
    return result;
}

namespace {

// Qt's decoder rejects what strict UTF-8 rejects (overlong forms, surrogates,
// code points above U+10FFFF, cut sequences). A byte order mark is kept as a
// character; the caller decides where one may stand.
QString DecodeUtf8(QStringDecoder& decoder, std::string_view bytes) {
    return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

QStringDecoder StrictUtf8() {
    return QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                    QStringDecoder::Flag::ConvertInitialBom);
}

} // namespace

bool IsValidUtf8(std::string_view bytes) {
    QStringDecoder decoder = StrictUtf8();
    DecodeUtf8(decoder, bytes);
    return !decoder.hasError();
}

QStringList DecodeEditListFile(const PackedLines& fileLines) {
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(fileLines.size()));
    QStringDecoder decoder = StrictUtf8();
    for (const auto& line : fileLines) {
        lines.push_back(DecodeUtf8(decoder, line));
        if (decoder.hasError()) break;
    }
    if (!decoder.hasError()) {
        if (!lines.isEmpty() && lines.front().startsWith(QChar(0xFEFF))) lines.front().remove(0, 1);
        return lines;
    }
    // Not UTF-8 as a whole: every line is the code page's, a mark's bytes too.
    lines.clear();
    for (const auto& line : fileLines)
        lines.push_back(ToUnicode(line));
    return lines;
}

} // namespace wm
