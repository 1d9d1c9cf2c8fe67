// Hostile stock files and edit lists, and writes that fail: the real main
// window on the offscreen platform answers each with its box and leaves the
// program's folder on disk exactly as it was.
#include "app/ui/MainForm.h"
#include "store/stockfile.h"
#include "store/tagged.h"
#include "support/MainWindow.h"
#include "support/ScriptedPlatform.h"
#include "support/TestFiles.h"
#include "support/WindowControls.h"
#include "support/WithoutOverrides.h"
#include "widgets/KindListBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolButton>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

using namespace wm;
using wm::test::Cp;
using wm::test::ScriptedPlatform;
using wm::test::Ui;

namespace {

using Kind = ScriptedPlatform::Kind;
const std::string Settings(DefaultSettingsLine);
const std::string Resistor = KindLine("Rezystor 1k", "5", "2", "opornik", "opis ", "0,03");

// Everything under a folder: each entry's kind, permissions and bytes.
std::map<QString, std::string> Snapshot(const QString& folder) {
    // The map is keyed by path, so two snapshots compare equal whatever order the iterator yields
    // the entries in. The top folder itself is not an entry: a change to its own permissions goes
    // unseen, while one to a subfolder shows.
    std::map<QString, std::string> entries;
    // Hidden and system entries are asked for so that a leftover temporary file or a dangling link
    // counts as a difference.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        std::string& entry = entries[info.filePath()];
        entry = std::to_string(static_cast<int>(info.permissions())) + ":";
        // Links are tested first because isDir() and open() follow them and would record the
        // target in place of the link. A file that cannot be opened still leaves its size and
        // permissions, so snapshots are comparable only when taken with the same privileges.
        if (info.isSymLink())
            entry += "link " + info.symLinkTarget().toStdString();
        else if (info.isDir())
            entry += "folder";
        else if (QFile file(info.filePath()); file.open(QIODevice::ReadOnly))
            entry += file.readAll().toStdString();
        else
            entry += "unreadable " + std::to_string(info.size());
    }
    return entries;
}

// The program's folder and its window; the folder is compared before and
// after whatever the row does.
class HostileTest : public test::MainWindowTest<> {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The program's folder is a subfolder of dir, while the snapshots start at dir, so they
        // also catch a change to that folder's own permissions and entries made next to it.
        UseProgramSubfolder();
    }
    // Shows the window and selects each kind as the user does, letting it
    // draw after each. Only a stock that reported an error no handler caught
    // at start-up may report one again when its kind is shown.
    void ShowAndSelectEach(const std::vector<std::pair<Kind, QString>>& startBoxes) {
        mainF->ShowCentred();
        QCoreApplication::processEvents();
        for (int i = 0; i < Ui(*mainF).CzesciLB->Count(); ++i) {
            Ui(*mainF).CzesciLB->SetItemIndex(i);
            Guarded(mainF.get(), [&] { test::ClickSelected(*mainF); });
            QCoreApplication::processEvents();
        }
        // Uses any_of because the error need not be the first box: StockFileIsAFolder starts with
        // an Info box and then the error. How many boxes repeat is left open; a row with no error
        // at start allows none.
        const bool failedAtStart =
            std::any_of(startBoxes.begin(), startBoxes.end(),
                        [](const auto& b) { return b.first == Kind::StandardError; });
        for (const auto& box : platform.boxes) {
            EXPECT_EQ(box.kind, Kind::StandardError) << box.text.toStdString();
            EXPECT_TRUE(failedAtStart) << box.text.toStdString();
        }
        platform.boxes.clear();
    }
    // The boxes shown since the last call, as "kind|title|text".
    void ExpectBoxes(std::vector<std::pair<Kind, QString>> expected) {
        ASSERT_EQ(platform.boxes.size(), expected.size());
        for (size_t k = 0; k < expected.size(); ++k) {
            EXPECT_EQ(platform.boxes[k].kind, expected[k].first) << k;
            EXPECT_TRUE(platform.boxes[k].text.contains(expected[k].second))
                << platform.boxes[k].text.toStdString();
        }
        platform.boxes.clear();
    }
};

// ---- hostile stock files ----------------------------------------------------

struct HostileCase {
    // Becomes the end of the test's name through operator<< and PrintToStringParamName, so it must
    // be unique in the suite and made of letters and digits.
    const char* name;
    // Lays out the stock file; returns a reason to skip, or nothing.
    std::function<std::string(const QString& path)> make;
    // Boxes at start-up: kind and a piece of the text.
    std::vector<std::pair<Kind, QString>> startBoxes;
    // The kind list afterwards.
    std::vector<std::string> entries;
    // Whether a save is tried too; it must fail and change nothing, or (the
    // file being as the program writes it) write the very same bytes.
    enum { NoSave, SaveFails, SaveWritesTheSame } save;
};

std::ostream& operator<<(std::ostream& out, const HostileCase& c) {
    return out << c.name;
}

std::string Write(const QString& path, const std::string& bytes) {
    test::WriteBytes(path, bytes);
    return {};
}

// Joins with the program's own JoinStockText(), so the file has the form a save produces; the
// SaveWritesTheSame rows depend on this to compare byte for byte.
std::string File(const PackedLines& lines) {
    return JoinStockText(lines);
}

const QString CreatedText = "Został utworzony plik bazy danych";
const QString NotAWhole = QString::fromUtf8("nie jest poprawną liczbą całkowitą");
const std::string Undefined = "\x81\x83\x88\x90\x98";
const std::string LongDescription(4 << 20, 'x');
const std::string LongName = std::string(3 << 20, 'R') + " 1k";

class HostileFileTest : public HostileTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileFileTest, AnswersAndLeavesTheDiskAsItWas) {
    const HostileCase& c = GetParam();
    // Held for the whole row, so that a save is refused as the read was.
    test::WithoutOverrides noOverrides;
    ASSERT_FALSE(noOverrides.Failed()) << "cannot give up the root capabilities";
    // The overrides are given up before make() runs, so NoPermissionToRead can probe whether the
    // file is really closed to this process, and both snapshots see it with the same rights.
    const std::string skip = c.make(Path());
    if (!skip.empty()) GTEST_SKIP() << skip;
    const auto before = Snapshot(dir.path());
    OpenFolder();
    ExpectBoxes(c.startBoxes);
    EXPECT_EQ(Entries(), c.entries);
    ShowAndSelectEach(c.startBoxes);
    EXPECT_EQ(Snapshot(dir.path()), before) << "opening changed the disk";
    if (c.save == HostileCase::NoSave) return;
    Ui(*mainF).ZapiszSB->click();
    // Starts from the state before opening; a good save adds one entry, the .bak, copied from the
    // old file's entry with its permissions. cleanPath() brings Path() to the form of the
    // snapshot's keys, and at() throws if the file was not recorded.
    auto expected = before;
    if (c.save == HostileCase::SaveFails) {
        ExpectBoxes({{Kind::StandardError, "Warmelio.wlx"}});
    } else {
        ExpectBoxes({});
        // The same bytes, and the file replaced kept beside them.
        expected[QDir::cleanPath(Path() + ".bak")] = before.at(QDir::cleanPath(Path()));
    }
    EXPECT_EQ(Snapshot(dir.path()), expected) << "saving changed the disk";
}

INSTANTIATE_TEST_SUITE_P(
    Stock, HostileFileTest,
    ::testing::Values(
        HostileCase{"StockFileIsAFolder",
                    [](const QString& path) {
                        // A folder at the stock file's path cannot be read as a file or replaced
                        // by one; inside.txt makes it non-empty and lets the snapshot show lost or
                        // changed content. The list still shows Rezystor 1k, which cannot come
                        // from the path.
                        QDir().mkpath(path);
                        return Write(path + "/inside.txt", "kept");
                    },
                    {{Kind::Info, CreatedText}, {Kind::StandardError, "Warmelio.wlx"}},
                    {"Rezystor 1k"},
                    HostileCase::SaveFails},
        HostileCase{"NoPermissionToRead",
                    [](const QString& path) {
                        Write(path, File({Settings, Resistor}));
                        QFile::setPermissions(path, QFileDevice::Permissions());
                        // Probes by opening, since a mode without permissions does not stop a
                        // process that keeps the root overrides; the row is then skipped instead
                        // of failing.
                        return QFile(path).open(QIODevice::ReadOnly)
                                   ? "the file stays readable without permission"
                                   : "";
                    },
                    {{Kind::StandardError, "Warmelio.wlx"}},
                    {},
                    HostileCase::SaveFails},
        HostileCase{"LinesOfSeveralMegabytes",
                    [](const QString& path) {
                        // The long name comes first in the file and second in the list: the list
                        // is sorted, while the saved file keeps the order of the lines.
                        return Write(path,
                                     File({Settings, KindLine(LongName, "1", "0", "", "", "0"),
                                           KindLine("C", "2", "0", "", LongDescription, "1")}));
                    },
                    {},
                    {"C", LongName},
                    HostileCase::SaveWritesTheSame},
        HostileCase{"ZeroBytesEndTheText",
                    [](const QString& path) {
                        // The length is given because a plain literal would end at its first zero.
                        // The kind Po after the zeros must not be listed, while the resistor
                        // before them is.
                        return Write(path, Settings + "\r\n" + Resistor + "\r\n" +
                                               std::string("\0\0", 2) +
                                               KindLine("Po", "1", "0", "", "", "0"));
                    },
                    {},
                    {"Rezystor 1k"},
                    HostileCase::NoSave},
        HostileCase{"BytesWindows1250LeavesUndefined",
                    [](const QString& path) {
                        return Write(path, File({Settings, KindLine("R" + Undefined, "1", "0",
                                                                    Undefined, Undefined, "0,5")}));
                    },
                    {},
                    {"R" + Undefined},
                    HostileCase::SaveWritesTheSame},
        HostileCase{
            "NumbersAtThe32BitEdges",
            [](const QString& path) {
                // Both ends of the signed 32-bit range, 2147483647 and -2147483648, stand in each
                // of the two quantity fields, with a price that fits a double but not a float. The
                // save may not reformat them.
                return Write(
                    path, File({Settings, KindLine("A", "2147483647", "-2147483648", "", "", "0,5"),
                                KindLine("B", "-2147483648", "2147483647", "", "", "1E300")}));
            },
            {},
            {"A", "B"},
            HostileCase::SaveWritesTheSame},
        HostileCase{
            "NumberPastThe32BitEdge",
            [](const QString& path) {
                // One more than 2147483647. The error quotes the text that would not convert, yet
                // the kind stays listed by its name, and selecting it may report the error again.
                return Write(path, File({Settings, KindLine("A", "2147483648", "0", "", "", "0")}));
            },
            {{Kind::StandardError, "'2147483648' " + NotAWhole}},
            {"A"},
            HostileCase::NoSave},
        HostileCase{"TagsInUpperCase",
                    [](const QString& path) {
                        // Markers match by case, so none is found here: the name reads as empty,
                        // which gives the one blank entry, and a whole number is converted from
                        // empty text, hence the two quotes with nothing between.
                        return Write(path, File({Settings,
                                                 "<N|A|N> <I|1|I> <U|0|U> <S||S> <O||O> <C|0|C>"}));
                    },
                    {{Kind::StandardError, "'' " + NotAWhole}},
                    {""},
                    HostileCase::NoSave},
        HostileCase{"MarkerInsideAValue",
                    [](const QString& path) {
                        // The description holds |c>, the closing marker of the price, ahead of the
                        // price's own opening marker. The price then reads as empty text, which is
                        // the '' in the message, while the name is still listed.
                        return Write(
                            path, File({Settings,
                                        "<n|A|n> <i|1|i> <u|0|u> <s||s> <o|x |c> y|o> <c|2|c>"}));
                    },
                    {{Kind::StandardError,
                      QString::fromUtf8("'' nie jest poprawną liczbą zmiennoprzecinkową")}},
                    {"A"},
                    HostileCase::NoSave},
        HostileCase{"EmptyFile",
                    [](const QString& path) { return Write(path, ""); },
                    {},
                    {},
                    HostileCase::NoSave},
        HostileCase{"OnlyLineBreaks",
                    [](const QString& path) { return Write(path, "\r\n\r\n\n\r\r"); },
                    {{Kind::StandardError, "'' " + NotAWhole}},
                    {""},
                    HostileCase::NoSave}),
    ::testing::PrintToStringParamName());

// ---- a long edit list -------------------------------------------------------

TEST_F(HostileTest, EditListOfAHundredThousandLines) {
    const QString generator = WARMELIO_SOURCE_DIR "/tools/make_stock.py";
    ASSERT_TRUE(QFile::exists(generator)) << generator.toStdString();
    const QString list = dir.path() + "/lista.txt";
    ASSERT_EQ(QProcess::execute("python3", {generator, "stock", "300", Path(), "--seed", "8"}), 0);
    ASSERT_EQ(QProcess::execute("python3",
                                {generator, "editlist", "100000", Path(), list, "--seed", "9"}),
              0);
    const auto before = Snapshot(dir.path());
    OpenFolder();
    ExpectBoxes({});
    const PackedLines stock = lines.packed();
    Ui(*mainF).EdytujStanySB->click();
    platform.ChooseFile(list);
    Ui(*mainF).StanZPlikuSB->click();
    EXPECT_EQ(Ui(*mainF).StanIloscM->document()->blockCount(), 100000);
    Ui(*mainF).StanAnalizujListeSB->click();
    ExpectBoxes({{Kind::Info, QString::fromUtf8("zakończona pomyslnie")}});
    // Merged: one line per kind named, at most the 300 kinds.
    EXPECT_LE(Ui(*mainF).StanIloscM->document()->blockCount(), 300);
    Ui(*mainF).StanDodajListaSB->click();
    ExpectBoxes({{Kind::Info, QString::fromUtf8("pomyslnie dodane do magazynu")}});
    EXPECT_TRUE(Ui(*mainF).StanIloscM->toPlainText().isEmpty());
    EXPECT_NE(lines.packed(), stock);
    EXPECT_EQ(Snapshot(dir.path()), before) << "nothing reaches the disk before a save";
}

// ---- writes that fail -------------------------------------------------------

// A small memory file system mounted on the folder, in a mount namespace of
// this thread's own, so that nothing outside the test sees it.
std::string MountSmallFileSystem(const QString& folder) {
    if (geteuid() != 0) return "mounting needs root";
    // unshare() affects the calling thread, so the mount and the later writes have to happen on
    // it. It lasts for the rest of the thread, even when a later step here fails.
    if (unshare(CLONE_NEWNS) != 0) return "no mount namespace: " + std::string(strerror(errno));
    // A new namespace copies the mounts with their sharing; left shared, the tmpfs would propagate
    // to the rest of the system. So this must come before the mount below.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return "mounts cannot be made private: " + std::string(strerror(errno));
    if (mount("tmpfs", folder.toLocal8Bit().constData(), "tmpfs", 0, "size=64k") != 0)
        return "no tmpfs: " + std::string(strerror(errno));
    return {};
}

// Fills the file system holding the folder up to its last byte.
void Fill(const QString& folder) {
    QFile filler(folder + "/filler");
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const std::string block(4096, 'f');
    // Ends when write() returns 0 or -1. A block taken in part still counts as progress, and the
    // single bytes below use up what is too small for a whole block.
    while (filler.write(block.data(), static_cast<qint64>(block.size())) > 0) {
    }
    while (filler.write("f", 1) > 0) {
    }
}

enum class WriteFailure { FolderWithoutWritePermission, FullFileSystem };

std::ostream& operator<<(std::ostream& out, WriteFailure failure) {
    return out << (failure == WriteFailure::FullFileSystem ? "FullFileSystem"
                                                           : "FolderWithoutWritePermission");
}

class FailedWriteTest : public HostileTest, public ::testing::WithParamInterface<WriteFailure> {
protected:
    void TearDown() override {
        // Must run before dir is destroyed, as a mount point cannot be removed. MNT_DETACH takes
        // the mount away even while a file on it is still open. The flag keeps the other row and a
        // skipped one from unmounting anything.
        if (mounted) umount2(folder.toLocal8Bit().constData(), MNT_DETACH);
    }
    bool mounted = false;
};

TEST_P(FailedWriteTest, SaveReportsAndTheOldFileStaysWhole) {
    if (GetParam() == WriteFailure::FullFileSystem) {
        // Mounted before the stock file is written, because the mount hides whatever the folder
        // held.
        const std::string skip = MountSmallFileSystem(folder);
        if (!skip.empty()) GTEST_SKIP() << "no full file system: " << skip;
        mounted = true;
    }
    test::WriteBytes(Path(), File({Settings, Resistor}));
    OpenFolder();
    ExpectBoxes({});
    // Unsaved changes larger than what is left on disk.
    lines.append(KindLine("Nowy", "1", "0", "", std::string(16000, 'x'), "1"));
    const PackedLines memory = lines.packed();
    std::unique_ptr<test::WithoutOverrides> noOverrides;
    if (GetParam() == WriteFailure::FullFileSystem) {
        Fill(folder);
    } else {
        // Read and execute without write: the snapshot can still list the folder and read the
        // file, but no entry can be created, renamed or removed in it.
        ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        noOverrides = std::make_unique<test::WithoutOverrides>();
        ASSERT_FALSE(noOverrides->Failed()) << "cannot give up the root capabilities";
    }
    const auto before = Snapshot(dir.path());
    Ui(*mainF).ZapiszSB->click();
    ExpectBoxes({{Kind::StandardError, "Warmelio.wlx"}});
    EXPECT_EQ(Snapshot(dir.path()), before) << "the old file whole, nothing left beside it";
    EXPECT_EQ(lines.packed(), memory);
    noOverrides.reset();
    // Without write permission QTemporaryDir could not remove the folder's contents at the end.
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

INSTANTIATE_TEST_SUITE_P(Save, FailedWriteTest,
                         ::testing::Values(WriteFailure::FolderWithoutWritePermission,
                                           WriteFailure::FullFileSystem),
                         ::testing::PrintToStringParamName());

// Another program holding the file open does not stop a save here (no
// mandatory locks): it goes on reading the old file whole, and the path then
// holds the new one whole.
TEST_F(HostileTest, SaveWhileAnotherHandleHoldsTheFile) {
    const std::string old = File({Settings, Resistor});
    test::WriteBytes(Path(), old);
    QFile held(Path());
    ASSERT_TRUE(held.open(QIODevice::ReadWrite));
    OpenFolder();
    lines.append(KindLine("Nowy", "1", "0", "", "", "1"));
    Ui(*mainF).ZapiszSB->click();
    ExpectBoxes({});
    // The handle was opened before the save and has read nothing yet, so readAll() fetches the
    // bytes now. They are the old ones because a save puts a new file at the path instead of
    // writing into the open one.
    EXPECT_EQ(held.readAll().toStdString(), old);
    EXPECT_EQ(test::ReadBytes(Path()), File({Settings, Resistor, lines[1]}));
    EXPECT_EQ(test::ReadBytes(Path() + ".bak"), old);
    // Hidden files are included to catch a temporary one left by the save; entryList() sorts by
    // name, so the order is fixed.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"Warmelio.wlx", "Warmelio.wlx.bak"}));
}

} // namespace
