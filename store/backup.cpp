#include "store/backup.h"

#include "store/errors.h"
#include "store/savefile.h"
#include "store/stockfile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <thread>
#include <utility>

#ifdef __unix__
#include <fcntl.h>
#include <unistd.h>
#endif

namespace wm {
namespace fs = std::filesystem;
namespace {

fs::path FsPath(const QString& path) {
    return fs::path(path.toStdU16String());
}

[[noreturn]] void CannotKeep(const QString& file, const std::error_code& why) {
    throw FileError(QString("Nie zapisano pliku „%1”: nie udało się zachować jego poprzedniej "
                            "treści w pliku „%2”: %3")
                        .arg(ShownPath(file), ShownPath(BackupPath(file)),
                             QString::fromStdString(why.message()))
                        .toStdString());
}

} // namespace

QString SaveTarget(const QString& path) {
    QFileInfo info(path);
    if (!info.isSymLink()) return path;
    // As deep as the system itself follows links before it gives up.
    for (int depth = 0; info.isSymLink(); ++depth) {
        if (depth == 40)
            throw FileError(QString("Nie można zapisać pliku „%1”: zbyt wiele dowiązań "
                                    "symbolicznych")
                                .arg(ShownPath(path))
                                .toStdString());
        info.setFile(info.symLinkTarget());
    }
    if (!info.exists())
        throw FileError(QString("Nie można zapisać pliku „%1”: jest dowiązaniem symbolicznym do "
                                "„%2”, którego nie ma")
                            .arg(ShownPath(path), ShownPath(info.filePath()))
                            .toStdString());
    return info.filePath();
}

QString BackupPath(const QString& file) {
    return file + ".bak";
}

PendingBackup::PendingBackup(const QString& file) : file_(file) {
    std::error_code why;
    // A name already taken (a leftover of a save cut short) only means
    // another try.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString name = TemporaryName(BackupPath(file));
        // A second name for the old file keeps its bytes without copying them:
        // the save puts a new file in its place and never writes into it.
        fs::create_hard_link(FsPath(file), FsPath(name), why);
        if (!why) {
            if (Hold(name)) return;
            why = std::make_error_code(std::errc::file_exists);
            continue;
        }
        if (why == std::errc::file_exists) continue;
        // Where no link can be made (a file system without them, a file of
        // another owner under the kernel's link protection), a copy.
        why.clear();
        fs::copy_file(FsPath(file), FsPath(name), fs::copy_options::none, why);
        if (!why) {
            if (Hold(name)) return;
            why = std::make_error_code(std::errc::file_exists);
            continue;
        }
        if (why == std::errc::file_exists) continue;
        std::error_code ignored;
        fs::remove(FsPath(name), ignored);
        break;
    }
    CannotKeep(file, why);
}

PendingBackup::~PendingBackup() {
#ifdef __unix__
    // Freeing the older copy's blocks is disk work of its own (a file system
    // that discards freed blocks does that as its journal commits); freed
    // before the save's syncs, it would be waited for there. Closed here,
    // after the save, on a thread of its own, nobody waits for it.
    if (older_ >= 0) {
        try {
            std::thread([older = older_] { ::close(older); }).detach();
        } catch (const std::system_error&) {
            ::close(older_);
        }
    }
#endif
    if (!temporary_.isEmpty()) {
        // Removed while still locked: no cleanup can be taking it meanwhile.
        std::error_code ignored;
        fs::remove(FsPath(temporary_), ignored);
    }
#ifdef __unix__
    if (held_ >= 0) ::close(held_);
#endif
}

bool PendingBackup::Hold(const QString& name) {
#ifdef __unix__
    const QByteArray local = QFile::encodeName(name);
    const int fd = ::open(local.constData(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    // A copy that cannot be opened cannot be locked by a cleanup either;
    // one already gone was taken by another copy's cleanup.
    if (fd < 0 && errno == ENOENT) return false;
    if (fd >= 0 && !HoldMadeFile(fd, local)) {
        ::close(fd);
        return false;
    }
    held_ = fd;
#endif
    temporary_ = name;
    return true;
}

void PendingBackup::Keep() {
    std::error_code why;
#ifdef __unix__
    // Held open, the older copy is freed only when closed (the destructor).
    older_ = ::open(QFile::encodeName(BackupPath(file_)).constData(), O_RDONLY | O_CLOEXEC);
#endif
    // After a save that failed once it had kept the copy, the copy is the
    // file itself, and a rename between two names of one file does nothing.
    std::error_code ignored;
    if (fs::equivalent(FsPath(temporary_), FsPath(BackupPath(file_)), ignored))
        fs::remove(FsPath(temporary_), why);
    else
        // Replaces the older copy in one step: it is there whole until then.
        fs::rename(FsPath(temporary_), FsPath(BackupPath(file_)), why);
    if (why) CannotKeep(file_, why);
    temporary_.clear();
#ifdef __unix__
    if (held_ >= 0) ::close(std::exchange(held_, -1));
#endif
}

} // namespace wm
