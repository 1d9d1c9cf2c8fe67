// A save that fails at any of its system calls, as a disk fails, keeps the old
// file or puts the new one in place whole, says so when it has not, and
// leaves no file of its own behind; what saves cut short left is removed,
// but never a file another save still works on.
#include "store/backup.h"
#include "store/errors.h"
#include "store/savefile.h"
#include "store/stockfile.h"
#include "support/FailCall.h"
#include "support/Printers.h"
#include "support/TestFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <optional>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace wm;
using wm::test::FailCall;

namespace {

const QStringList StockAndCopy{"Warmelio.wlx", "Warmelio.wlx.bak"};

// Every name in a folder, hidden ones too, in the order of their bytes.
QStringList Names(const QString& folder) {
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                               QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

void SetModified(const QString& path, const QDateTime& when) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
}

// ---- what the cleanup removes ----------------------------------------------

TEST(Leftovers, OnlyTheSavesOwnNamesForThisFileGo) {
    QTemporaryDir dir;
    const QString path = StockFilePath(dir.path());
    test::WriteBytes(path, "stock");
    const QStringList removed{
        "Warmelio.wlx.bak.0123abcd", // a backup's temporary copy
        "Warmelio.wlx.new.89abcdef", // a new file not yet in place
    };
    const QStringList kept{
        "Warmelio.wlx.bak",
        "Warmelio.wlx.bak.0123ABCD",
        "Warmelio.wlx.bak.0123abc",
        "Warmelio.wlx.bak.0123abcde",
        "Warmelio.wlx.new.0123abcg",
        "Warmelio.wlx.old.0123abcd",
        "Warmelio.wlx.bak.0123abcd~",
        "warmelio.wlx.bak.0123abcd",
        "Inny.wlx.bak.0123abcd",
        "Warmelio.wlxbak.0123abcd",
        "Warmelio.wlx.AbCxY",
        "Warmelio.wlx.AbCxYzz",
        "Warmelio.wlx.AbC-Yz",
        "Warmelio.wlx..AbCxY",
        "Warmelio.wlx.kopia",
        // The form QSaveFile of earlier versions left, and a copy of the
        // user's own named alike: they cannot be told apart.
        "Warmelio.wlx.AbCxYz",
        "Warmelio.wlx.backup",
    };
    const QDateTime hourAgo = QDateTime::currentDateTime().addSecs(-3600);
    for (const QString& name : removed + kept) {
        test::WriteBytes(dir.filePath(name), "x");
        SetModified(dir.filePath(name), hourAgo);
    }
    // Not files: a folder and a link of the saves' own forms, and the link's
    // target.
    ASSERT_TRUE(QDir(dir.path()).mkdir("Warmelio.wlx.new.22222222"));
    test::WriteBytes(dir.filePath("target"), "x");
    ASSERT_TRUE(QFile::link(dir.filePath("target"), dir.filePath("Warmelio.wlx.bak.11111111")));

    RemoveSaveLeftovers(path);
    QStringList expected = kept;
    expected << "Warmelio.wlx"
             << "Warmelio.wlx.new.22222222"
             << "target"
             << "Warmelio.wlx.bak.11111111";
    expected.sort();
    EXPECT_EQ(Names(dir.path()), expected);
    EXPECT_EQ(test::ReadBytes(path), "stock");
}

TEST(Leftovers, BesideTheFileALinkPointsTo) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("program"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("data"));
    test::WriteBytes(dir.filePath("data/magazyn.wlx"), "stock");
    ASSERT_TRUE(QFile::link("../data/magazyn.wlx", dir.filePath("program/Warmelio.wlx")));
    test::WriteBytes(dir.filePath("data/magazyn.wlx.new.0123abcd"), "x");
    RemoveSaveLeftovers(StockFilePath(dir.filePath("program")));
    EXPECT_EQ(Names(dir.filePath("data")), QStringList{"magazyn.wlx"});
    EXPECT_EQ(Names(dir.filePath("program")), QStringList{"Warmelio.wlx"});
}

TEST(Leftovers, GoAtEachSave) {
    QTemporaryDir dir;
    const QString path = StockFilePath(dir.path());
    test::WriteBytes(path, "stock");
    test::WriteBytes(path + ".bak.fedcba98", "x");
    test::WriteBytes(path + ".new.01234567", "x");
    WriteStockFile(path, {"<o|opcje|o>"});
    EXPECT_EQ(Names(dir.path()), StockAndCopy);
}

// A process of its own holds a lock on the file, as another copy of the
// program does on the files of a save at work, until the object goes.
class LockedElsewhere {
public:
    explicit LockedElsewhere(const QString& path) {
        int ready[2], release[2];
        if (pipe(ready) != 0 || pipe(release) != 0) return;
        const QByteArray local = QFile::encodeName(path);
        child_ = fork();
        if (child_ == 0) {
            close(ready[0]);
            close(release[1]);
            const int fd = open(local.constData(), O_RDONLY);
            const char locked = fd >= 0 && flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
            (void)!write(ready[1], &locked, 1);
            char ignored;
            (void)!read(release[0], &ignored, 1);
            _exit(0);
        }
        close(ready[1]);
        close(release[0]);
        release_ = release[1];
        char locked = 'n';
        held_ = read(ready[0], &locked, 1) == 1 && locked == 'y';
        close(ready[0]);
    }
    ~LockedElsewhere() {
        if (release_ >= 0) close(release_);
        if (child_ > 0) waitpid(child_, nullptr, 0);
    }
    bool Held() const { return held_; }

private:
    pid_t child_ = -1;
    int release_ = -1;
    bool held_ = false;
};

TEST(Leftovers, LockedByAnotherProcessStayUntilItLetsGo) {
    QTemporaryDir dir;
    const QString path = StockFilePath(dir.path());
    test::WriteBytes(path, "stock");
    const QString atWork = path + ".new.0badcafe";
    test::WriteBytes(atWork, "x");
    {
        LockedElsewhere other(atWork);
        ASSERT_TRUE(other.Held());
        RemoveSaveLeftovers(path);
        EXPECT_TRUE(QFile::exists(atWork)) << "removed at start";
        WriteStockFile(path, {"<o|opcje|o>"});
        EXPECT_TRUE(QFile::exists(atWork)) << "removed by a save";
    }
    RemoveSaveLeftovers(path);
    EXPECT_EQ(Names(dir.path()), StockAndCopy);
}

// The files of a save at work in this process are locked the same way: a
// cleanup meanwhile (another window's) leaves them.
TEST(Leftovers, OfASaveAtWorkStay) {
    QTemporaryDir dir;
    const QString path = StockFilePath(dir.path());
    test::WriteBytes(path, "stock");
    {
        PendingBackup backup(path);
        SaveFile file(path, path);
        file.Write("new");
        ASSERT_EQ(Names(dir.path()).size(), 3);
        RemoveSaveLeftovers(path);
        EXPECT_EQ(Names(dir.path()).size(), 3) << Names(dir.path()).join(' ').toStdString();
    }
    EXPECT_EQ(Names(dir.path()), QStringList{"Warmelio.wlx"}) << "a save given up takes its files";
}

// ---- every call failed in turn ------------------------------------------------

// Lines of a stock written in two pieces (StockFilePiece), so the second write
// and hint are made too.
std::vector<std::string> Stock(const char* name) {
    std::vector<std::string> lines{"<o|opcje|o>"};
    for (size_t size = 0, i = 0; size < StockFilePiece + 65536; ++i) {
        lines.push_back("<n|" + std::string(name) + " " + std::to_string(i) +
                        "|n> <i|1|i> <u|0|u> <s||s> <o||o> <c|0,1|c>");
        size += lines.back().size() + 2;
    }
    return lines;
}

// The save's closing of the older copy happens on a thread of its own;
// counted calls of one case must not spill into the next.
void WaitUntilNoFileOpenIn(const QString& folder) {
    for (int i = 0; i < 200; ++i) {
        bool open = false;
        const QFileInfoList fds = QDir("/proc/self/fd").entryInfoList(QDir::System | QDir::Files);
        for (const QFileInfo& fd : fds)
            open = open || fd.symLinkTarget().startsWith(folder + '/');
        if (!open) return;
        QThread::msleep(10);
    }
}

TEST(SaveFaults, EveryCallOfASaveFailedInTurn) {
    ASSERT_TRUE(FailCall::Loaded());
    const std::string olderBytes = JoinStockText(Stock("Najstarszy"));
    const std::string oldBytes = JoinStockText(Stock("Stary"));
    const std::vector<std::string> newLines = Stock("Nowy");
    const std::string newBytes = JoinStockText(newLines);
    const std::vector<std::string> lastLines = Stock("Ostatni");
    int struck = 0;
    for (const char* family : {"open", "write", "hint", "sync", "link", "rename", "chmod", "close"})
        for (int n = 1;; ++n) {
            bool reached = false;
            for (const char* error : {"ENOSPC", "EIO", "EACCES", "EPERM"}) {
                SCOPED_TRACE(QString("%1 #%2 %3").arg(family).arg(n).arg(error).toStdString());
                QTemporaryDir dir;
                const QString path = StockFilePath(dir.path());
                test::WriteBytes(path + ".bak", olderBytes);
                test::WriteBytes(path, oldBytes);
                FailCall fail(dir.path());
                fail.Arm(family, n, error);
                std::optional<QString> message;
                std::optional<StockFileStamp> unconfirmed;
                try {
                    WriteStockFile(path, newLines);
                } catch (const SaveUnconfirmed& e) {
                    message = QString::fromUtf8(e.what());
                    unconfirmed = e.stamp;
                } catch (const FileError& e) {
                    message = QString::fromUtf8(e.what());
                }
                WaitUntilNoFileOpenIn(dir.path());
                const QString struckAt = fail.StruckAt();
                reached = !struckAt.isEmpty();
                fail.Disarm();
                struck += reached;
                const std::string now = test::ReadBytes(path);
                const std::string copy = test::ReadBytes(path + ".bak");
                if (message) {
                    EXPECT_TRUE(message->contains(QString("„%1”").arg(ShownPath(path))))
                        << message->toStdString();
                }
                if (now == newBytes) {
                    EXPECT_EQ(copy, oldBytes);
                    // In place but told: the stamp is the new file's.
                    if (unconfirmed) {
                        EXPECT_FALSE(StockFileChanged(path, *unconfirmed));
                    }
                } else {
                    EXPECT_EQ(now, oldBytes) << "neither the old bytes nor the new";
                    EXPECT_TRUE(message && !unconfirmed) << "not saved, and not told";
                    EXPECT_TRUE(copy == olderBytes || copy == oldBytes);
                }
                EXPECT_EQ(Names(dir.path()), StockAndCopy) << "a file of the save left behind";
                // The next save is whole and keeps what was there as the copy.
                WriteStockFile(path, lastLines);
                EXPECT_EQ(test::ReadBytes(path), JoinStockText(lastLines));
                EXPECT_EQ(test::ReadBytes(path + ".bak"), now);
                EXPECT_EQ(Names(dir.path()), StockAndCopy);
                // The calls that decide whether the new bytes are whole on
                // the disk always stop the save.
                const QString name = QFileInfo(struckAt).fileName();
                if (reached && name.startsWith("Warmelio.wlx.new.") &&
                    QStringList({"write", "sync", "chmod", "close"}).contains(family)) {
                    EXPECT_EQ(now, oldBytes) << "failed on " << name.toStdString();
                }
            }
            if (!reached) break;
        }
    EXPECT_GT(struck, 40) << "the calls of a save were not seen";
}

// The fault the system's own save class hides: the new file's sync fails,
// and the old file must stay.
TEST(SaveFaults, FailedSyncOfTheNewBytesKeepsTheOldFile) {
    ASSERT_TRUE(FailCall::Loaded());
    QTemporaryDir dir;
    const QString path = StockFilePath(dir.path());
    WriteStockFile(path, {"<o|opcje|o>", "<n|Stary|n>"});
    const std::string old = test::ReadBytes(path);
    FailCall fail(dir.path());
    fail.Arm("sync", 1, "EIO");
    try {
        WriteStockFile(path, {"<o|opcje|o>", "<n|Nowy|n>"});
        ADD_FAILURE() << "a failed sync reported as a save";
    } catch (const SaveUnconfirmed&) {
        ADD_FAILURE() << "the file was replaced";
    } catch (const FileError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QString("Nie można zapisać pliku „%1”: nie udało się zapisać jego nowej treści "
                          "na dysku: Input/output error")
                      .arg(ShownPath(path)));
    }
    EXPECT_TRUE(fail.StruckAt().contains("Warmelio.wlx.new.")) << fail.StruckAt().toStdString();
    EXPECT_EQ(test::ReadBytes(path), old);
    EXPECT_EQ(Names(dir.path()), QStringList{"Warmelio.wlx"});
}

} // namespace
