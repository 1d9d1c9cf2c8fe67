#include "store/stockfile.h"

#include "store/backup.h"
#include "store/errors.h"
#include "store/largepages.h"
#include "store/savefile.h"
#include "store/tworeads.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <system_error>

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

const char* FindOrEnd(const char* from, const char* end, char c) {
    const void* found = std::memchr(from, c, static_cast<size_t>(end - from));
    return found ? static_cast<const char*>(found) : end;
}

// How many lines a large text will likely hold, from the breaks of its first
// piece and a quarter more. A million views grown by doubling pass through
// twice their final size of fresh memory, and on a fresh page the system's
// work costs far more than the copy; a guess short of the truth only lets
// them grow as before. Never more views than would take half the text's
// size: a dense first piece must not ask for gigabytes.
size_t ExpectedLines(const char* at, const char* end) {
    constexpr size_t sample = size_t{1} << 20;
    const auto size = static_cast<size_t>(end - at);
    if (size <= sample) return 0;
    const auto breaks = static_cast<size_t>(
        std::max(std::count(at, at + sample, '\n'), std::count(at, at + sample, '\r')));
    return std::min((breaks + 1) * (size / sample + 1) * 5 / 4, size / 32);
}

// Cuts the bytes into lines where they lie: the lines are views of the bytes,
// which the lines keep.
PackedLines CutLines(std::unique_ptr<char[]> bytes, size_t size) {
    const char* at = bytes.get();
    const char* end = at + size;
    end = FindOrEnd(at, end, '\0');
    PackedLines lines(std::move(bytes), size);
    lines.reserve(ExpectedLines(at, end));
    // Both kinds of break are looked for with memchr, each again only once
    // passed, so a line costs two quick scans rather than a test per byte.
    const char* cr = FindOrEnd(at, end, '\r');
    const char* lf = FindOrEnd(at, end, '\n');
    while (at < end) {
        if (cr < at) cr = FindOrEnd(at, end, '\r');
        if (lf < at) lf = FindOrEnd(at, end, '\n');
        const char* const brk = std::min(cr, lf);
        lines.AppendAdopted(std::string_view(at, static_cast<size_t>(brk - at)));
        if (brk == end) break;
        at = brk + 1;
        if (*brk == '\r' && at < end && *at == '\n') ++at;
    }
    lines.FinishAdopting();
    return lines;
}

} // namespace

PackedLines SplitStockText(std::string_view bytes) {
    std::unique_ptr<char[]> copy(new char[bytes.size()]);
    if (!bytes.empty()) std::memcpy(copy.get(), bytes.data(), bytes.size());
    return CutLines(std::move(copy), bytes.size());
}

std::string JoinStockText(const PackedLines& lines) {
    size_t total = 0;
    for (const std::string_view line : lines)
        total += line.size() + 2;
    std::string text;
    text.reserve(total);
    for (const std::string_view line : lines) {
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
        throw FileError(QString("Nie można otworzyć pliku „%1”: %2")
                            .arg(ShownPath(path), file.errorString())
                            .toStdString());
}

[[noreturn]] void ReadFailed(const QFile& file, const QString& path) {
    throw FileError(QString("Nie można odczytać pliku „%1”: %2")
                        .arg(ShownPath(path), file.errorString())
                        .toStdString());
}

// Up to room bytes into the place; 0 at the end of the file. Throws
// FileError naming the file.
size_t ReadSome(QFile& file, const QString& path, char* into, size_t room) {
    const qint64 got = file.read(into, static_cast<qint64>(std::min(room, StockFilePiece)));
    if (got < 0) ReadFailed(file, path);
    return static_cast<size_t>(got);
}

// Below this a read takes a few milliseconds, and a second thread gains
// little of that.
constexpr size_t TwoReadsFrom = size_t{4} << 20;

// Hands the file's bytes to each piece by piece until the file ends.
template <class Each> void ReadPieces(QFile& file, const QString& path, Each&& each) {
    std::string piece(StockFilePiece, '\0');
    while (const size_t got = ReadSome(file, path, piece.data(), piece.size()))
        each(std::string_view(piece.data(), got));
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

PackedLines ReadStockFile(const QString& path, StockFileStamp* stamp) {
    QFile file(path);
    OpenForReading(file, path);
    // Taken before the bytes: a change while they are read shows at the next
    // look as a time that differs.
    const int64_t modified = ModificationTime(file);
    // The bytes go straight into the block the lines are cut from. One byte
    // more than the file so that the read telling its end needs no more room;
    // a file grown meanwhile gets a larger block.
    size_t room = static_cast<size_t>(std::max<qint64>(file.size(), 0)) + 1;
    std::unique_ptr<char[]> bytes(new char[room]);
    AskForLargePages(bytes.get(), room);
    size_t size = 0;
    ContentHash hash;
    // A large file is read as two halves at once; what it grew by since its
    // size was taken is read on below.
    const size_t expected = room - 1;
    if (expected >= TwoReadsFrom && ReadInTwoHalves(file.handle(), bytes.get(), expected)) {
        if (!file.seek(static_cast<qint64>(expected))) ReadFailed(file, path);
        size = expected;
        if (stamp) hash.Add(std::string_view(bytes.get(), size));
    }
    for (;;) {
        if (size == room) {
            std::unique_ptr<char[]> larger(new char[room * 2 + StockFilePiece]);
            std::memcpy(larger.get(), bytes.get(), size);
            bytes = std::move(larger);
            room = room * 2 + StockFilePiece;
        }
        const size_t got = ReadSome(file, path, bytes.get() + size, room - size);
        if (got == 0) break;
        // Hashed while the piece is fresh in the cache; past a zero byte the
        // bytes still count for the stamp.
        if (stamp) hash.Add(std::string_view(bytes.get() + size, got));
        size += got;
    }
    if (stamp) *stamp = MakeStamp(static_cast<int64_t>(size), modified, hash);
    // A file that changed length while read leaves room unused: not kept for
    // as long as the lines are.
    if (room - size > size / 8 + 1) {
        std::unique_ptr<char[]> exact(new char[size]);
        if (size > 0) std::memcpy(exact.get(), bytes.get(), size);
        bytes = std::move(exact);
    }
    return CutLines(std::move(bytes), size);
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

StockFileStamp WriteStock(const QString& path, const std::string_view* firstLine,
                          const PackedLines& lines) {
    const QString target = SaveTarget(path);
    RemoveSaveLeftovers(target);
    std::optional<PendingBackup> backup;
    if (StockFileExists(target)) backup.emplace(target);
    SaveFile file(target, path);
    ContentHash hash;
    int64_t size = 0;
    // Written piece by piece: a large stock is never copied whole. Each piece
    // starts on its way to the disk as soon as it is written, so the sync at
    // the end waits for the last ones only.
    std::string piece;
    piece.reserve(StockFilePiece + 4096);
    const auto flushPiece = [&] {
        file.Write(piece);
        hash.Add(piece);
        file.StartWriteBack(size, static_cast<int64_t>(piece.size()));
        size += static_cast<int64_t>(piece.size());
        piece.clear();
    };
    const auto add = [&](std::string_view line) {
        piece += line;
        piece += "\r\n";
        if (piece.size() >= StockFilePiece) flushPiece();
    };
    if (firstLine) add(*firstLine);
    for (const std::string_view line : lines)
        add(line);
    flushPiece();
    // The new file's own time: putting it in place does not change it.
    const StockFileStamp stamp = MakeStamp(size, file.Finish(), hash);
    if (backup) backup->Keep();
    file.Place();
    // Not done until the folder's entry is on the disk too; but the new file
    // is whole and in place, so nothing is undone.
    if (const int error = SyncFolderOf(target))
        throw SaveUnconfirmed(
            QString("Plik „%1” ma już nową treść, ale nie udało się zapisać na dysku jego folderu, "
                    "więc awaria systemu może przywrócić poprzednią: %2. Zapisz go ponownie")
                .arg(ShownPath(path), QString::fromStdString(std::system_category().message(error)))
                .toStdString(),
            stamp);
    return stamp;
}

} // namespace

StockFileStamp WriteStockFile(const QString& path, const PackedLines& lines) {
    return WriteStock(path, nullptr, lines);
}

StockFileStamp WriteStockFile(const QString& path, std::string_view firstLine,
                              const PackedLines& lines) {
    return WriteStock(path, &firstLine, lines);
}

} // namespace wm
