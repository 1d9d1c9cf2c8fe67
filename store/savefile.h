#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <string_view>

class QSaveFile;

namespace wm {

// A name for a temporary file of a save: the base, a dot and eight hex
// digits. Only names of this form are ever removed as leftovers of a save.
QString TemporaryName(const QString& base);
// The base of the names under which a save writes the new bytes of a file.
QString NewFileBase(const QString& file);

// Removes what saves of the file at the path (or at the end of its links)
// left beside it: a save cut short by a crash leaves its temporary files, and
// in a folder that is synced they would spread to every machine. Only names
// of the save's own forms for this file are touched, and none that a save
// still works on, in this program or another. Never fails: what cannot be
// removed stays until the next time.
void RemoveSaveLeftovers(const QString& path);

#ifdef __unix__
// Locks a file a save has just made under the name, so that no other copy of
// the program takes it for a leftover; false when one already has (the name
// is gone, and the save takes another). The lock goes with the descriptor's
// last copy.
bool HoldMadeFile(int fd, const QByteArray& name);
#endif

// The new bytes of a file, written under a temporary name beside it and then
// put in its place in one step. The old file stays whole until then; a save
// that fails takes its temporary file away. Every step that can fail throws
// FileError naming the file as the user named it.
class SaveFile {
public:
    SaveFile(const QString& target, const QString& shown);
    ~SaveFile();
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    void Write(std::string_view bytes);
    // Asks the system to start writing out the bytes at offset: the disk works
    // while the next ones are made. Only a hint.
    void StartWriteBack(int64_t offset, int64_t length);
    // Gives the new file the old one's permissions, waits until its bytes are
    // on the disk and closes it. Returns its modification time in
    // milliseconds since the epoch, which putting it in place keeps.
    int64_t Finish();
    // Puts the new file in place of the old one.
    void Place();

private:
    [[noreturn]] void Fail(const QString& why) const;

    QString target_;
    QString shown_;
#ifdef __unix__
    [[noreturn]] void Fail(int error) const;
    QByteArray name_;
    int fd_ = -1;
    // A copy of the descriptor that keeps the lock from the close to the
    // rename.
    int lock_ = -1;
    // The old file's permission bits; -1 for a new file.
    int mode_ = -1;
    bool placed_ = false;
#else
    std::unique_ptr<QSaveFile> file_;
#endif
};

// Syncs the folder of a file put in place by a rename: until its entry is on
// the disk, a crash can bring back the replaced file. Returns 0 or the error.
int SyncFolderOf(const QString& file);

} // namespace wm
