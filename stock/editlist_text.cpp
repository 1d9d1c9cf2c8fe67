#include "stock/editlist_text.h"

#include "stock/editlist.h"
#include "store/codepage.h"

#include <QHash>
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

std::string EncodeLine(const QString& line) {
    bool lossy = false;
    std::string bytes = FromUnicode(line, &lossy);
    if (!lossy) return bytes;
    // Which 0x1A bytes stand for lost characters is known only character by
    // character; a real U+001A stays 0x1A.
    bytes.clear();
    for (qsizetype i = 0; i < line.size(); ++i) {
        const qsizetype width =
            line.at(i).isHighSurrogate() && i + 1 < line.size() && line.at(i + 1).isLowSurrogate()
                ? 2
                : 1;
        const std::string one = FromUnicode(line.mid(i, width), &lossy);
        bytes += lossy ? std::string(1, '\0') : one;
        i += width - 1;
    }
    return bytes;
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
        std::string bytes = EncodeLine(memoLine);
        if (bytes.find('\0') == std::string::npos) continue;
        RemoveOldCodes(bytes);
        QString unicode = memoLine;
        RemoveOldCodes(unicode);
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

bool IsValidUtf8(std::string_view bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        size_t more = 0;
        unsigned char low = 0x80, high = 0xBF; // range of the second byte
        if (b < 0x80) {
            ++i;
            continue;
        } else if (b >= 0xC2 && b <= 0xDF) {
            more = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            more = 2;
            if (b == 0xE0) low = 0xA0;  // no overlong forms
            if (b == 0xED) high = 0x9F; // no surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            more = 3;
            if (b == 0xF0) low = 0x90;
            if (b == 0xF4) high = 0x8F; // nothing above U+10FFFF
        } else {
            return false;
        }
        if (i + more >= bytes.size()) return false;
        for (size_t k = 1; k <= more; ++k) {
            const auto c = static_cast<unsigned char>(bytes[i + k]);
            if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF)) return false;
        }
        i += more + 1;
    }
    return true;
}

QStringList DecodeEditListFile(std::vector<std::string> fileLines) {
    bool utf8 = true;
    for (const auto& line : fileLines)
        utf8 = utf8 && IsValidUtf8(line);
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(fileLines.size()));
    if (utf8 && !fileLines.empty() && fileLines.front().starts_with("\xEF\xBB\xBF"))
        fileLines.front().erase(0, 3);
    for (const auto& line : fileLines)
        lines.push_back(utf8 ? QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()))
                             : ToUnicode(line));
    return lines;
}

} // namespace wm
