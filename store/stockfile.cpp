#include "store/stockfile.h"

#include "store/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace wm {

QString StockFilePath(const QString& programDir) {
    return programDir + "//Warmelio.wlx";
}

QString ShownPath(const QString& path) {
    return QDir::toNativeSeparators(QDir::cleanPath(path));
}

namespace {

// Splits the text into lines piece by piece, so a large file is never held
// whole beside its lines; a break or a line may span two pieces.
class LineSplitter {
public:
    explicit LineSplitter(std::vector<std::string>& lines) : lines_(lines) {}

    // False once a zero byte has ended the text.
    bool Feed(std::string_view bytes) {
        if (ended_ || bytes.empty()) return !ended_;
        size_t pos = 0;
        if (afterCr_) {
            afterCr_ = false;
            if (bytes[0] == '\n') pos = 1;
        }
        const size_t zero = bytes.find('\0', pos);
        if (zero != std::string_view::npos) {
            bytes = bytes.substr(0, zero);
            ended_ = true;
        }
        size_t start = pos;
        while (pos < bytes.size()) {
            const char c = bytes[pos];
            if (c != '\r' && c != '\n') {
                ++pos;
                continue;
            }
            Add(bytes.substr(start, pos - start));
            ++pos;
            if (c == '\r') {
                if (pos < bytes.size()) {
                    if (bytes[pos] == '\n') ++pos;
                } else if (!ended_) {
                    afterCr_ = true;
                }
            }
            start = pos;
        }
        partial_.append(bytes.substr(start));
        return !ended_;
    }

    // The last line needs no break.
    void Finish() {
        if (!partial_.empty()) lines_.push_back(std::move(partial_));
        partial_.clear();
    }

private:
    void Add(std::string_view tail) {
        if (partial_.empty()) {
            lines_.emplace_back(tail);
            return;
        }
        partial_.append(tail);
        lines_.push_back(std::move(partial_));
        partial_.clear();
    }

    std::vector<std::string>& lines_;
    std::string partial_;
    bool afterCr_ = false;
    bool ended_ = false;
};

} // namespace

std::vector<std::string> SplitStockText(std::string_view bytes) {
    std::vector<std::string> lines;
    LineSplitter splitter(lines);
    splitter.Feed(bytes);
    splitter.Finish();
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
                            .arg(ShownPath(path), file.errorString())
                            .toStdString());
    std::vector<std::string> lines;
    LineSplitter splitter(lines);
    std::string piece(StockFilePiece, '\0');
    for (;;) {
        const qint64 got = file.read(piece.data(), static_cast<qint64>(piece.size()));
        if (got < 0)
            throw FileError(QString("Nie można odczytać pliku \"%1\": %2")
                                .arg(ShownPath(path), file.errorString())
                                .toStdString());
        if (got == 0 || !splitter.Feed(std::string_view(piece.data(), static_cast<size_t>(got))))
            break;
    }
    splitter.Finish();
    return lines;
}

namespace {

void WriteStock(const QString& path, const std::string_view* firstLine,
                const std::vector<std::string>& lines) {
    QSaveFile file(path);
    // Writing in place when the folder forbids a new file would risk the old
    // file; refuse instead.
    file.setDirectWriteFallback(false);
    const auto fail = [&](const QString& why) {
        file.cancelWriting();
        throw FileError(
            QString("Nie można zapisać pliku \"%1\": %2").arg(ShownPath(path), why).toStdString());
    };
    if (!file.open(QIODevice::WriteOnly)) fail(file.errorString());
    // Written piece by piece: a large stock is never copied whole.
    std::string piece;
    piece.reserve(StockFilePiece + 4096);
    const auto flushPiece = [&] {
        if (file.write(piece.data(), static_cast<qint64>(piece.size())) !=
            static_cast<qint64>(piece.size()))
            fail(file.errorString());
        piece.clear();
    };
    const auto add = [&](std::string_view line) {
        piece += line;
        piece += "\r\n";
        if (piece.size() >= StockFilePiece) flushPiece();
    };
    if (firstLine) add(*firstLine);
    for (const std::string& line : lines)
        add(line);
    flushPiece();
    // The text may still be in the device's buffer. QSaveFile::commit ignores
    // a buffer flush that fails as it closes (a full disk) and would put the
    // short file in place of the old one, so flush and check first.
    if (!file.flush()) fail(file.errorString());
    if (!file.commit()) fail(file.errorString());
}

} // namespace

void WriteStockFile(const QString& path, const std::vector<std::string>& lines) {
    WriteStock(path, nullptr, lines);
}

void WriteStockFile(const QString& path, std::string_view firstLine,
                    const std::vector<std::string>& lines) {
    WriteStock(path, &firstLine, lines);
}

} // namespace wm
