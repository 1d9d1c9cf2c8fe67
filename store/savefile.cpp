#include "store/savefile.h"

#include "store/backup.h"
#include "store/errors.h"
#include "store/stockfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <system_error>
#include <thread>
#include <utility>

#ifdef __unix__
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace wm {

QString TemporaryName(const QString& base) {
    return base + QString(".%1").arg(QRandomGenerator::global()->generate(), 8, 16, QChar('0'));
}

QString NewFileBase(const QString& file) {
    return file + ".new";
}

namespace {

bool IsHexDigits(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
    });
}

// Whether the name is one a save of the file makes: the file's name, then
// ".bak." or ".new." and eight hex digits (TemporaryName), held locked while
// in use. The names that saves of earlier versions left through QSaveFile (a
// dot and six letters) are not taken: "Warmelio.wlx.backup" of the user's own
// has that form too, and no save makes them any more.
bool IsLeftover(const QString& name, const QString& fileName) {
    if (name.size() != fileName.size() + 13 || !name.startsWith(fileName) ||
        name[fileName.size()] != u'.')
        return false;
    const QStringView rest = QStringView(name).mid(fileName.size() + 1);
    return (rest.startsWith(u"bak.") || rest.startsWith(u"new.")) && IsHexDigits(rest.mid(4));
}

#ifdef __unix__

int64_t Msecs(const timespec& time) {
    return static_cast<int64_t>(time.tv_sec) * 1000 + time.tv_nsec / 1000000;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A save that is still at work holds a lock on its file (HoldMadeFile); one
// that ended without removing it, killed or cut off by a crash, holds none.
void RemoveIfNobodyHolds(const QByteArray& name) {
    // Not a link, and a pipe of that name does not stop the open.
    const int fd =
        ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat held {
    }, named{};
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::lstat(name.constData(), &named) == 0 && SameFile(held, named))
        ::unlink(name.constData());
    ::close(fd);
}

#endif

} // namespace

void RemoveSaveLeftovers(const QString& path) {
    QString target;
    try {
        target = SaveTarget(path);
    } catch (const FileError&) {
        return;
    }
    const QFileInfo info(target);
    const QString fileName = info.fileName();
    const QString folder = info.absolutePath();
#ifdef __unix__
    DIR* listing = ::opendir(QFile::encodeName(folder).constData());
    if (!listing) return;
    while (const dirent* entry = ::readdir(listing)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (IsLeftover(name, fileName)) RemoveIfNobodyHolds(QFile::encodeName(folder + '/' + name));
    }
    ::closedir(listing);
#else
    // Without a lock to tell a save at work, only a file long untouched is
    // taken for a leftover; one still open is not removed here anyway.
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        if (!IsLeftover(name, fileName)) continue;
        const QString leftover = folder + '/' + name;
        // Where no lock tells a save at work, a leftover is one not written
        // for far longer than any save.
        constexpr int64_t IdleMsecs = int64_t{10} * 60 * 1000;
        if (QDateTime::currentMSecsSinceEpoch() -
                QFileInfo(leftover).lastModified().toMSecsSinceEpoch() >=
            IdleMsecs)
            QFile::remove(leftover);
    }
#endif
}

#ifdef __unix__

bool HoldMadeFile(int fd, const QByteArray& name) {
    // A cleanup holds the lock only while it looks; a file system without
    // locks lets nobody lock the file, so no cleanup removes it either.
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 || (errno != EWOULDBLOCK && errno != EINTR)) break;
        // Held by another save of the same file (a backup's second name is
        // the file itself) or by another program: the name is kept unlocked
        // rather than the save waiting for ever.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // A cleanup that took the lock first removed the name before it let go.
    struct stat held {
    }, named{};
    return ::fstat(fd, &held) == 0 && ::lstat(name.constData(), &named) == 0 &&
           SameFile(held, named);
}

SaveFile::SaveFile(const QString& target, const QString& shown) : target_(target), shown_(shown) {
    const QByteArray local = QFile::encodeName(target);
    struct stat old {};
    if (::stat(local.constData(), &old) == 0) {
        // A file the user may not write is not replaced, though its folder
        // would allow it.
        if (::access(local.constData(), W_OK) != 0) Fail(errno);
        mode_ = static_cast<int>(old.st_mode & 07777);
    }
    // A name already taken, or taken back by another copy's cleanup, only
    // means another try.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QByteArray name = QFile::encodeName(TemporaryName(NewFileBase(target)));
        const int fd =
            ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            Fail(errno);
        }
        if (!HoldMadeFile(fd, name)) {
            ::close(fd);
            continue;
        }
        fd_ = fd;
        name_ = name;
        lock_ = ::dup(fd);
        if (lock_ >= 0) ::fcntl(lock_, F_SETFD, FD_CLOEXEC);
        return;
    }
    Fail(EEXIST);
}

SaveFile::~SaveFile() {
    // Removed while still locked: no cleanup can be taking it meanwhile.
    if (!placed_ && !name_.isEmpty()) ::unlink(name_.constData());
    if (fd_ >= 0) ::close(fd_);
    if (lock_ >= 0) ::close(lock_);
}

void SaveFile::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t wrote = ::write(fd_, bytes.data(), bytes.size());
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) Fail(wrote < 0 ? errno : ENOSPC);
        bytes.remove_prefix(static_cast<size_t>(wrote));
    }
}

void SaveFile::StartWriteBack(int64_t offset, int64_t length) {
#ifdef __linux__
    ::sync_file_range(fd_, offset, length, SYNC_FILE_RANGE_WRITE);
#else
    (void)offset;
    (void)length;
#endif
}

int64_t SaveFile::Finish() {
    // Before the sync: where it commits the file's new size, the bits go too.
    if (mode_ >= 0 && ::fchmod(fd_, static_cast<mode_t>(mode_)) != 0) Fail(errno);
#ifdef __linux__
    const int synced = ::fdatasync(fd_);
#else
    const int synced = ::fsync(fd_);
#endif
    // Checked: a sync that fails (EIO) means the bytes may never reach the
    // disk, and the old file must then stay.
    if (synced != 0) {
        const int error = errno;
        Fail(QString("nie udało się zapisać jego nowej treści na dysku: %1")
                 .arg(QString::fromStdString(std::system_category().message(error))));
    }
    struct stat made {};
    if (::fstat(fd_, &made) != 0) Fail(errno);
    // A close can still report a write the system could not finish (a
    // network file system); the lock stays with its copy until Place().
    if (::close(std::exchange(fd_, -1)) != 0) Fail(errno);
    return Msecs(made.st_mtim);
}

void SaveFile::Place() {
    if (::rename(name_.constData(), QFile::encodeName(target_).constData()) != 0) Fail(errno);
    placed_ = true;
    if (lock_ >= 0) ::close(std::exchange(lock_, -1));
}

void SaveFile::Fail(int error) const {
    Fail(QString::fromStdString(std::system_category().message(error)));
}

int SyncFolderOf(const QString& file) {
    const int folder = ::open(QFile::encodeName(QFileInfo(file).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder the user may write but not read cannot be opened to be synced;
    // nothing is known to have failed.
    if (folder < 0) return errno == EACCES ? 0 : errno;
    int error = ::fsync(folder) == 0 ? 0 : errno;
    // Some file systems cannot sync a folder at all.
    if (error == EINVAL || error == ENOTSUP) error = 0;
    if (::close(folder) != 0 && error == 0) error = errno;
    return error;
}

#else

SaveFile::SaveFile(const QString& target, const QString& shown)
    : target_(target), shown_(shown), file_(std::make_unique<QSaveFile>(target)) {
    // Writing in place when the folder forbids a new file would risk the old
    // file, and would write into the backup's bytes too; refuse instead.
    file_->setDirectWriteFallback(false);
    if (!file_->open(QIODevice::WriteOnly)) Fail(file_->errorString());
}

SaveFile::~SaveFile() = default;

void SaveFile::Write(std::string_view bytes) {
    if (file_->write(bytes.data(), static_cast<qint64>(bytes.size())) !=
        static_cast<qint64>(bytes.size()))
        Fail(file_->errorString());
}

void SaveFile::StartWriteBack(int64_t, int64_t) {}

int64_t SaveFile::Finish() {
    // QSaveFile::commit ignores a buffer flush that fails as it closes (a full
    // disk) and would put the short file in place of the old one.
    if (!file_->flush()) Fail(file_->errorString());
    return file_->fileTime(QFileDevice::FileModificationTime).toMSecsSinceEpoch();
}

void SaveFile::Place() {
    if (!file_->commit()) Fail(file_->errorString());
}

int SyncFolderOf(const QString&) {
    return 0;
}

#endif

void SaveFile::Fail(const QString& why) const {
    throw FileError(
        QString("Nie można zapisać pliku „%1”: %2").arg(ShownPath(shown_), why).toStdString());
}

} // namespace wm
