// What a save keeps safe on disk: another program's change is noticed, the
// replaced file's bytes stay beside it, links and permissions stay.
#include "store/backup.h"
#include "store/errors.h"
#include "store/stockfile.h"
#include "support/FileSizeLimit.h"
#include "support/TableRows.h"
#include "support/TestFiles.h"
#include "support/WithoutOverrides.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace wm;

namespace {

using test::ByWhat;
using test::operator<<;

// Old and New differ in one name and in length: "Nowy" is a byte shorter than "Stary", so putting
// one in place of the other shows in the file's size as well.
const std::vector<std::string> Old{"<o|opcje|o>", "<n|Stary|n>"};
const std::vector<std::string> New{"<o|opcje|o>", "<n|Nowy|n>"};
// Built from Old and New when the program starts, so both must stay defined above: globals of one
// source file are initialized in the order they are written.
const std::string OldBytes = JoinStockText(Old);
const std::string NewBytes = JoinStockText(New);

// Every name in a folder, hidden ones too.
QStringList Names(const QString& folder) {
    // On Unix, System is what lists links whose target is missing, which the test of links that
    // point nowhere relies on. The default sorting ignores case, so "other.wlx" comes before
    // "Warmelio.wlx" in the expected lists.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// Changes only the time. ReadWrite is needed because the time is set through an open file, and
// WriteOnly alone would empty it. An ASSERT failing here leaves this helper, not the test that
// called it.
void SetModified(const QString& path, qint64 msecs) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(
        file.setFileTime(QDateTime::fromMSecsSinceEpoch(msecs), QFileDevice::FileModificationTime));
}

// Makes a new QFileInfo at each call, so a time cached before a write is never returned.
qint64 Modified(const QString& path) {
    return QFileInfo(path).lastModified().toMSecsSinceEpoch();
}

// ---- another program's change ---------------------------------------------

struct ChangeCase {
    const char* what;
    // Done to the file after it was read.
    std::function<void(const QString& path)> change;
    // What StockFileChanged must answer. It is true only where a file with other bytes stands at
    // the path, so a new time alone, a missing file and a folder all give false.
    bool changed;
};

class ChangeTest : public ::testing::TestWithParam<ChangeCase> {};

// Each case reads the file and keeps the stamp, lets the case's function act as the other program,
// then compares the path with the stamp.
TEST_P(ChangeTest, ToldFromTheStampOfTheRead) {
    QTemporaryDir dir;
    const QString path = StockFilePath(dir.path());
    test::WriteBytes(path, OldBytes);
    // An hour back, so that any write after the read shows in the time.
    SetModified(path, Modified(path) - 3600 * 1000);
    StockFileStamp stamp;
    ReadStockFile(path, &stamp);
    // Without a known stamp, any file found would count as changed, and the cases expecting true
    // would pass for the wrong reason.
    ASSERT_TRUE(stamp.known);
    EXPECT_EQ(stamp.size, static_cast<int64_t>(OldBytes.size()));
    GetParam().change(path);
    EXPECT_EQ(StockFileChanged(path, stamp), GetParam().changed);
}

// The cases separate what a stamp holds: size alone, bytes at an equal size, time alone, and a
// rewrite that brings a new time but the same bytes. The last two must not be reported, so a
// differing time can only be a reason to look at the bytes.
INSTANTIATE_TEST_SUITE_P(
    StockFile, ChangeTest,
    ::testing::Values(
        ChangeCase{"Untouched", [](const QString&) {}, false},
        ChangeCase{"OtherBytes", [](const QString& p) { test::WriteBytes(p, NewBytes); }, true},
        ChangeCase{"SameSizeOtherBytes",
                   [](const QString& p) {
                       std::string bytes = OldBytes;
                       // Old has no 'Z' anywhere, so this surely alters a byte while the size
                       // stays the same.
                       bytes[15] = 'Z';
                       test::WriteBytes(p, bytes);
                   },
                   true},
        ChangeCase{"OnlyTheTime", [](const QString& p) { SetModified(p, Modified(p) + 5000); },
                   false},
        ChangeCase{"SameBytesWrittenAgain", [](const QString& p) { test::WriteBytes(p, OldBytes); },
                   false},
        ChangeCase{"BytesAfterAZeroByte",
                   [](const QString& p) { test::WriteBytes(p, OldBytes + std::string("\0x", 2)); },
                   true},
        ChangeCase{"Vanished", [](const QString& p) { QFile::remove(p); }, false},
        ChangeCase{"FolderInItsPlace",
                   [](const QString& p) {
                       QFile::remove(p);
                       // The file has to go first, as mkdir fails on a name already taken.
                       QDir().mkdir(p);
                   },
                   false}),
    ByWhat);

// Reading stops at the zero byte, so the lines equal Old, yet the stamp's size counts the 5 bytes
// after them too. A stamp made from the lines alone would miss a change in the tail.
TEST(StockFileStamp, BytesPastAZeroByteCount) {
    QTemporaryDir dir;
    const QString path = StockFilePath(dir.path());
    test::WriteBytes(path, OldBytes + std::string("\0tail", 5));
    // Back in time, so that the rewrite of the same size shows in the time.
    SetModified(path, Modified(path) - 3600 * 1000);
    StockFileStamp stamp;
    EXPECT_EQ(ReadStockFile(path, &stamp), Old);
    EXPECT_EQ(stamp.size, static_cast<int64_t>(OldBytes.size() + 5));
    // Only the tail differs: the read lines are the same, the file is not.
    test::WriteBytes(path, OldBytes + std::string("\0TAIL", 5));
    EXPECT_TRUE(StockFileChanged(path, stamp));
}

// A file read just after it was written: another write of the same size
// within the same tick of the file system's clock bears the same time.
TEST(StockFileStamp, RecentFileIsHashedAgainThoughItsTimeIsTheSame) {
    QTemporaryDir dir;
    const QString path = StockFilePath(dir.path());
    test::WriteBytes(path, OldBytes);
    StockFileStamp stamp;
    ReadStockFile(path, &stamp);
    // The case rests on this flag: a file modified shortly before the read cannot be told from a
    // later write by size and time.
    ASSERT_TRUE(stamp.recent);
    EXPECT_FALSE(StockFileChanged(path, stamp));
    std::string bytes = OldBytes;
    bytes[15] = 'Z';
    test::WriteBytes(path, bytes);
    // Puts the time back to the stamp's, so size and time both match and only comparing the
    // contents can show the changed byte.
    SetModified(path, stamp.modified);
    EXPECT_TRUE(StockFileChanged(path, stamp));
}

// The stamp a save returns can serve for the next check without reading the file again, so the
// program's own save is not taken for a foreign change.
TEST(StockFileStamp, OfAWriteIsTheStampOfReadingItBack) {
    QTemporaryDir dir;
    const QString path = StockFilePath(dir.path());
    const StockFileStamp written = WriteStockFile(path, "<o|opcje|o>", {"<n|A|n>"});
    StockFileStamp read;
    ReadStockFile(path, &read);
    EXPECT_EQ(written, read);
    EXPECT_FALSE(StockFileChanged(path, written));
}

// A default stamp stands for "no file was read": nothing at the path is then no change, while any
// file that has appeared since is one.
TEST(StockFileStamp, UnknownMeansAnyFileFoundIsAnotherProgramsOwn) {
    QTemporaryDir dir;
    const QString path = StockFilePath(dir.path());
    EXPECT_FALSE(StockFileChanged(path, {}));
    test::WriteBytes(path, OldBytes);
    EXPECT_TRUE(StockFileChanged(path, {}));
}

// ---- the previous bytes ---------------------------------------------------

TEST(Backup, KeepsTheReplacedBytesAndReplacesTheOlderCopy) {
    QTemporaryDir dir;
    const QString path = StockFilePath(dir.path());
    WriteStockFile(path, Old);
    EXPECT_EQ(Names(dir.path()), QStringList{"Warmelio.wlx"}) << "a new file replaces nothing";
    WriteStockFile(path, New);
    EXPECT_EQ(test::ReadBytes(path), NewBytes);
    EXPECT_EQ(test::ReadBytes(path + ".bak"), OldBytes);
    WriteStockFile(path, {"<o|opcje|o>"});
    EXPECT_EQ(test::ReadBytes(path + ".bak"), NewBytes);
    EXPECT_EQ(Names(dir.path()), (QStringList{"Warmelio.wlx", "Warmelio.wlx.bak"}))
        << "no temporary copy left";
}

// The old file must still hold its bytes afterwards, so a copy that fails has to stop the save
// before the new file takes the old one's place.
TEST(Backup, ThatCannotBeMadeStopsTheSave) {
    QTemporaryDir dir;
    const QString path = StockFilePath(dir.path());
    test::WriteBytes(path, OldBytes);
    // A folder in the copy's place cannot be replaced by it.
    ASSERT_TRUE(QDir().mkpath(path + ".bak/inside"));
    try {
        WriteStockFile(path, New);
        ADD_FAILURE() << "saved without a copy";
    } catch (const FileError& error) {
        // The message has to name the copy, since that is what stands in the way, not the stock
        // file.
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains("Warmelio.wlx.bak")) << error.what();
    }
    EXPECT_EQ(test::ReadBytes(path), OldBytes);
    EXPECT_EQ(Names(dir.path()), (QStringList{"Warmelio.wlx", "Warmelio.wlx.bak"}));
    // The folder in the way keeps its contents; it is not cleared to make room.
    EXPECT_EQ(Names(path + ".bak"), QStringList{"inside"});
}

TEST(Backup, FailedWriteLeavesTheOlderCopy) {
    QTemporaryDir dir;
    const QString path = StockFilePath(dir.path());
    // Bytes unlike both Old and the new text, so the check below can tell whether the copy was
    // touched.
    test::WriteBytes(path + ".bak", "older");
    test::WriteBytes(path, OldBytes);
    {
        // As on a full disk: the new file stops short.
        test::FileSizeLimit limit(OldBytes.size());
        // The single line is as long as the whole limit, so the save goes over it only with what
        // is written besides the line. The older copy must outlive this: a copy replaced too early
        // would merely repeat the file still in place.
        EXPECT_THROW(WriteStockFile(path, {std::string(OldBytes.size(), 'x')}), FileError);
    }
    EXPECT_EQ(test::ReadBytes(path), OldBytes);
    EXPECT_EQ(test::ReadBytes(path + ".bak"), "older");
    EXPECT_EQ(Names(dir.path()), (QStringList{"Warmelio.wlx", "Warmelio.wlx.bak"}));
}

// Where the old file cannot be linked to a second name, it is copied. The
// kernel refuses a link to another user's set-user-id file to whoever may not
// override that; the copy is then this user's own.
TEST(Backup, CopiesWhereNoLinkCanBeMade) {
    // Only root may give a file away with chown, so other users skip the test rather than fail it.
    if (geteuid() != 0) GTEST_SKIP() << "needs root to give the file to another user";
    QFile protectedLinks("/proc/sys/fs/protected_hardlinks");
    if (!protectedLinks.open(QIODevice::ReadOnly) || protectedLinks.readAll().trimmed() != "1")
        GTEST_SKIP() << "the kernel does not protect links";
    QTemporaryDir dir;
    const QString path = StockFilePath(dir.path());
    test::WriteBytes(path, OldBytes);
    const QByteArray local = QFile::encodeName(path);
    ASSERT_EQ(chown(local.constData(), 65534, 65534), 0);
    // Comes after chown, which may clear the set-user-id bit. Reading and writing are open to
    // everyone, so that bit is what makes the kernel refuse the link, and the file can still be
    // read for copying.
    ASSERT_EQ(chmod(local.constData(), 04666), 0);
    {
        test::WithoutOverrides noOverrides;
        ASSERT_FALSE(noOverrides.Failed());
        // Tries the link directly first: if it were allowed here, the save could link as usual and
        // the copying would go untested.
        ASSERT_NE(link(local.constData(), QFile::encodeName(path + ".try").constData()), 0)
            << "the link is not refused";
        WriteStockFile(path, New);
    }
    EXPECT_EQ(test::ReadBytes(path), NewBytes);
    EXPECT_EQ(test::ReadBytes(path + ".bak"), OldBytes);
    struct stat copy {};
    ASSERT_EQ(stat(QFile::encodeName(path + ".bak").constData(), &copy), 0);
    // The owner tells the two ways apart: a second link to the old file would still show user
    // 65534, while a file made by this process belongs to root.
    EXPECT_EQ(copy.st_uid, 0u) << "a copy, not the old file";
    EXPECT_EQ(copy.st_mode & 0777, 0666u) << "with the old file's permissions";
    EXPECT_EQ(Names(dir.path()), (QStringList{"Warmelio.wlx", "Warmelio.wlx.bak"}));
}

// ---- links and permissions ------------------------------------------------

TEST(Links, ToAFileInAnotherFolderStayAndTheTargetGetsTheBytes) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("program"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("data"));
    const QString target = dir.path() + "/data/magazyn.wlx";
    test::WriteBytes(target, OldBytes);
    // A chain: the link points at a link in the data folder.
    ASSERT_TRUE(QFile::link("magazyn.wlx", dir.path() + "/data/ostatni.wlx"));
    ASSERT_TRUE(QFile::link("../data/ostatni.wlx", dir.path() + "/program/Warmelio.wlx"));
    const QString path = StockFilePath(dir.path() + "/program");
    const StockFileStamp stamp = WriteStockFile(path, New);
    EXPECT_EQ(QFileInfo(dir.path() + "/program/Warmelio.wlx").symLinkTarget(),
              dir.path() + "/data/ostatni.wlx");
    EXPECT_TRUE(QFileInfo(dir.path() + "/data/ostatni.wlx").isSymLink());
    EXPECT_EQ(test::ReadBytes(target), NewBytes);
    // The copy stands beside the real file under its name, and the next check but one finds
    // nothing added beside the link.
    EXPECT_EQ(test::ReadBytes(target + ".bak"), OldBytes);
    EXPECT_EQ(Names(dir.path() + "/program"), QStringList{"Warmelio.wlx"});
    EXPECT_FALSE(StockFileChanged(path, stamp)) << "the stamp is the target's";
}

// Two kinds of broken link: one into a folder that does not exist, one to a missing file in an
// existing folder, where a new file could have been created. Both must throw.
TEST(Links, ThatPointNowhereAreAnError) {
    QTemporaryDir dir;
    const QString path = StockFilePath(dir.path());
    ASSERT_TRUE(QFile::link(dir.path() + "/gone/magazyn.wlx", dir.path() + "/Warmelio.wlx"));
    ASSERT_TRUE(QFile::link("zniknal.wlx", dir.path() + "/other.wlx"));
    EXPECT_THROW(WriteStockFile(path, New), FileError);
    EXPECT_THROW(WriteStockFile(dir.path() + "/other.wlx", New), FileError)
        << "not even where the target's folder exists";
    EXPECT_TRUE(QFileInfo(dir.path() + "/Warmelio.wlx").isSymLink());
    // That zniknal.wlx is not listed shows that the save did not create the missing target.
    EXPECT_EQ(Names(dir.path()), (QStringList{"other.wlx", "Warmelio.wlx"}));
}

TEST(Permissions, OfTheReplacedFileStayAndTheCopyHasThem) {
    QTemporaryDir dir;
    const QString path = StockFilePath(dir.path());
    test::WriteBytes(path, OldBytes);
    // A mode that new files seldom get by default, so permissions not carried over would show.
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0640), 0);
    WriteStockFile(path, New);
    struct stat saved {
    }, copy{};
    ASSERT_EQ(stat(QFile::encodeName(path).constData(), &saved), 0);
    ASSERT_EQ(stat(QFile::encodeName(path + ".bak").constData(), &copy), 0);
    // The mask 07777 takes in the set-id and sticky bits too, so none may have been added to
    // either file.
    EXPECT_EQ(saved.st_mode & 07777, 0640u);
    EXPECT_EQ(copy.st_mode & 07777, 0640u);
}

} // namespace
