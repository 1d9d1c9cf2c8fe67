#include "store/stockfile.h"

#include "store/errors.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace wm {

QString StockFilePath(const QString& programDir) {
    return programDir + "//Warmelio.wlx";
}

std::vector<std::string> SplitStockText(std::string_view bytes) {
    const size_t zero = bytes.find('\0');
    if (zero != std::string_view::npos) bytes = bytes.substr(0, zero);
    std::vector<std::string> lines;
    size_t start = 0;
    size_t pos = 0;
    while (pos < bytes.size()) {
        const char c = bytes[pos];
        if (c == '\r' || c == '\n') {
            lines.emplace_back(bytes.substr(start, pos - start));
            pos += (c == '\r' && pos + 1 < bytes.size() && bytes[pos + 1] == '\n') ? 2 : 1;
            start = pos;
        } else {
            ++pos;
        }
    }
    if (start < bytes.size()) lines.emplace_back(bytes.substr(start));
    return lines;
}

std::string JoinStockText(const std::vector<std::string>& lines) {
    size_t total = 0;
    for (const auto& line : lines)
        total += line.size() + 2;
    std::string text;
    text.reserve(total);
    for (const auto& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

bool StockFileExists(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

std::vector<std::string> ReadStockFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QString("Nie można otworzyć pliku \"%1\": %2")
                            .arg(path, file.errorString())
                            .toStdString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw FileError(QString("Nie można odczytać pliku \"%1\": %2")
                            .arg(path, file.errorString())
                            .toStdString());
    return SplitStockText(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

void WriteStockFile(const QString& path, const std::vector<std::string>& lines) {
    QSaveFile file(path);
    // Writing in place when the folder forbids a new file would risk the old
    // file; refuse instead.
    file.setDirectWriteFallback(false);
    const auto fail = [&](const QString& why) {
        file.cancelWriting();
        throw FileError(QString("Nie można zapisać pliku \"%1\": %2").arg(path, why).toStdString());
    };
    if (!file.open(QIODevice::WriteOnly)) fail(file.errorString());
    const std::string text = JoinStockText(lines);
    if (file.write(text.data(), static_cast<qint64>(text.size())) !=
        static_cast<qint64>(text.size()))
        fail(file.errorString());
    // The text is still in the device's buffer. QSaveFile::commit ignores a
    // buffer flush that fails as it closes (a full disk) and would put the
    // short file in place of the old one, so flush and check first.
    if (!file.flush()) fail(file.errorString());
    if (!file.commit()) fail(file.errorString());
}

} // namespace wm
