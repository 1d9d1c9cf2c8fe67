#include "store/stockfile.h"

#include "store/backup.h"
#include "store/errors.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <optional>

#ifdef __linux__
#include <fcntl.h>
#endif

// Header only: the hash needs no library of its own.
#define XXH_INLINE_ALL
#include <xxhash.h>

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

namespace {

// XXH3 at 128 bits: fast enough to hash every byte as it passes (a small part
// of what reading them costs), wide enough that a changed file never hashes
// the same by chance.
class ContentHash {
public:
    ContentHash() { XXH3_128bits_reset(&state_); }
    void Add(std::string_view bytes) { XXH3_128bits_update(&state_, bytes.data(), bytes.size()); }
    void Into(StockFileStamp& stamp) const {
        const XXH128_hash_t hash = XXH3_128bits_digest(&state_);
        stamp.hashLow = hash.low64;
        stamp.hashHigh = hash.high64;
    }

private:
    XXH3_state_t state_;
};

void OpenForReading(QFile& file, const QString& path) {
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QString("Nie można otworzyć pliku \"%1\": %2")
                            .arg(ShownPath(path), file.errorString())
                            .toStdString());
}

// Hands the file's bytes to each piece by piece until it returns false or the
// file ends. Throws FileError naming the file.
template <class Each> void ReadPieces(QFile& file, const QString& path, Each&& each) {
    std::string piece(StockFilePiece, '\0');
    for (;;) {
        const qint64 got = file.read(piece.data(), static_cast<qint64>(piece.size()));
        if (got < 0)
            throw FileError(QString("Nie można odczytać pliku \"%1\": %2")
                                .arg(ShownPath(path), file.errorString())
                                .toStdString());
        if (got == 0 || !each(std::string_view(piece.data(), static_cast<size_t>(got)))) return;
    }
}

int64_t ModificationTime(const QFileDevice& file) {
    return file.fileTime(QFileDevice::FileModificationTime).toMSecsSinceEpoch();
}

// Longer than the coarsest tick of file times (two seconds on FAT).
constexpr int64_t RecentMsecs = 3000;

StockFileStamp MakeStamp(int64_t size, int64_t modified, const ContentHash& hash) {
    StockFileStamp stamp{true, size, modified};
    stamp.recent = QDateTime::currentMSecsSinceEpoch() - modified < RecentMsecs;
    hash.Into(stamp);
    return stamp;
}

} // namespace

std::vector<std::string> ReadStockFile(const QString& path, StockFileStamp* stamp) {
    QFile file(path);
    OpenForReading(file, path);
    // Taken before the bytes: a change while they are read shows at the next
    // look as a time that differs.
    const int64_t modified = ModificationTime(file);
    std::vector<std::string> lines;
    LineSplitter splitter(lines);
    ContentHash hash;
    int64_t size = 0;
    ReadPieces(file, path, [&](std::string_view bytes) {
        const bool more = splitter.Feed(bytes);
        if (!stamp) return more;
        // Past a zero byte the bytes still count for the stamp.
        hash.Add(bytes);
        size += static_cast<int64_t>(bytes.size());
        return true;
    });
    splitter.Finish();
    if (stamp) *stamp = MakeStamp(size, modified, hash);
    return lines;
}

bool StockFileChanged(const QString& path, const StockFileStamp& stamp) {
    if (!StockFileExists(path)) return false;
    if (!stamp.known) return true;
    const QFileInfo info(path);
    if (info.size() != stamp.size) return true;
    if (info.lastModified().toMSecsSinceEpoch() == stamp.modified && !stamp.recent) return false;
    StockFileStamp now = stamp;
    try {
        QFile file(path);
        OpenForReading(file, path);
        ContentHash hash;
        ReadPieces(file, path, [&](std::string_view bytes) {
            hash.Add(bytes);
            return true;
        });
        hash.Into(now);
    } catch (const FileError&) {
        // What cannot be read cannot be shown to be the same.
        return true;
    }
    return now.hashLow != stamp.hashLow || now.hashHigh != stamp.hashHigh;
}

namespace {

// Committing the file waits until its bytes are on the disk. Asking the
// system to start writing each piece out as soon as it is written lets the
// disk work while the next pieces are made, instead of all of it after the
// last one. Only a hint: where it is not known, the commit does it all.
void StartWriteBack(QFileDevice& file, int64_t offset, int64_t length) {
#ifdef __linux__
    // Qt's buffer is empty after a write of a whole piece, but make sure.
    if (!file.flush()) return;
    if (const int fd = file.handle(); fd >= 0)
        sync_file_range(fd, offset, length, SYNC_FILE_RANGE_WRITE);
#else
    (void)file;
    (void)offset;
    (void)length;
#endif
}

StockFileStamp WriteStock(const QString& path, const std::string_view* firstLine,
                          const std::vector<std::string>& lines) {
    const QString target = SaveTarget(path);
    std::optional<PendingBackup> backup;
    if (StockFileExists(target)) backup.emplace(target);
    QSaveFile file(target);
    // Writing in place when the folder forbids a new file would risk the old
    // file, and would write into the backup's bytes too; refuse instead.
    file.setDirectWriteFallback(false);
    const auto fail = [&](const QString& why) {
        file.cancelWriting();
        throw FileError(
            QString("Nie można zapisać pliku \"%1\": %2").arg(ShownPath(path), why).toStdString());
    };
    if (!file.open(QIODevice::WriteOnly)) fail(file.errorString());
    ContentHash hash;
    int64_t size = 0;
    // Written piece by piece: a large stock is never copied whole.
    std::string piece;
    piece.reserve(StockFilePiece + 4096);
    const auto flushPiece = [&] {
        if (file.write(piece.data(), static_cast<qint64>(piece.size())) !=
            static_cast<qint64>(piece.size()))
            fail(file.errorString());
        hash.Add(piece);
        StartWriteBack(file, size, static_cast<int64_t>(piece.size()));
        size += static_cast<int64_t>(piece.size());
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
    // The new file's own time: putting it in place does not change it.
    const StockFileStamp stamp = MakeStamp(size, ModificationTime(file), hash);
    if (backup) {
        try {
            backup->Keep();
        } catch (const FileError&) {
            file.cancelWriting();
            throw;
        }
    }
    if (!file.commit()) fail(file.errorString());
    return stamp;
}

} // namespace

StockFileStamp WriteStockFile(const QString& path, const std::vector<std::string>& lines) {
    return WriteStock(path, nullptr, lines);
}

StockFileStamp WriteStockFile(const QString& path, std::string_view firstLine,
                              const std::vector<std::string>& lines) {
    return WriteStock(path, &firstLine, lines);
}

} // namespace wm
