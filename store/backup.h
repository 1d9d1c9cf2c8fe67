#pragma once
#include <QString>

namespace wm {

// The file a save writes: the path itself or, when it is a symbolic link, the
// file at the end of its links, so the link stays a link and its target gets
// the new bytes. Throws FileError naming the path for a link that points
// nowhere: creating its target would put the stock where the user never
// looks.
QString SaveTarget(const QString& path);

// The name of the copy of a file's previous bytes: beside the file, named
// after it.
QString BackupPath(const QString& file);

// Keeps the bytes of a file that a save is about to replace, first under a
// temporary name beside it (TemporaryName of its BackupPath), locked while
// in use; Keep() then puts that copy in place of the older one. Until then a
// failed save leaves the older copy as it was, and the temporary one goes
// with this object. The older copy's blocks are freed only once this object
// goes, after the save.
class PendingBackup {
public:
    // Throws FileError naming the file and saying why the copy cannot be made.
    explicit PendingBackup(const QString& file);
    ~PendingBackup();
    PendingBackup(const PendingBackup&) = delete;
    PendingBackup& operator=(const PendingBackup&) = delete;

    // Throws FileError as the constructor does.
    void Keep();

private:
    // Whether the copy just made under the name is still there, and locked
    // against other copies' cleanups where the file can be opened.
    bool Hold(const QString& name);

    QString file_;
    QString temporary_;
    // The temporary copy, open and locked while it is in use; -1 when not.
    int held_ = -1;
    // The older copy, held open after Keep() so that its blocks are not freed
    // while the save waits for the disk; -1 when none.
    int older_ = -1;
};

} // namespace wm
