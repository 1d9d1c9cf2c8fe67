// The history journal: entries read back exactly as written whatever their
// values hold, lines that do not read are skipped, appends land whole on the
// disk or not at all, and the history view's queries find the right entries.
#include "store/errors.h"
#include "store/journal.h"
#include "store/stockfile.h"
#include "support/FailCall.h"
#include "support/Printers.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#define XXH_INLINE_ALL
#include <xxhash.h>

using namespace wm;
using wm::test::Cp;
using wm::test::FailCall;

namespace wm {
void PrintTo(const HistoryEntry& entry, std::ostream* out) {
    *out << JournalLine(entry);
}
} // namespace wm

namespace {

// A journal line of the given fields, sealed with their check as the format
// describes it: computed here on its own, not by the code under test.
std::string Sealed(const std::string& body) {
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx",
                  static_cast<unsigned long long>(XXH3_64bits(body.data(), body.size())));
    return body + " <k|" + hex + "|k>";
}

HistoryEntry Entry(HistoryWhat what, const std::string& name, int64_t pieces = 0,
                   const std::string& note = {}, bool undone = false) {
    HistoryEntry entry;
    entry.when = "2027-01-02 14:33:05";
    entry.what = what;
    entry.name = name;
    entry.pieces = pieces;
    entry.note = note;
    entry.undone = undone;
    return entry;
}

std::string Lines(const std::vector<HistoryEntry>& entries) {
    std::string bytes;
    for (const HistoryEntry& entry : entries)
        bytes += JournalLine(entry) + "\r\n";
    return bytes;
}

QStringList Names(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// ---- lines -------------------------------------------------------------------

// Values that hold the journal's own and the stock file's markers, the
// escape, line breaks and a zero byte, also where they would form a marker
// with the bar beside them in the line.
const std::vector<std::string> Hostile{
    "<d|x|d>",
    "|k>",
    "<k|0123456789abcdef|k>",
    "d>początek",
    "koniec<d",
    "r>",
    "<r",
    "~",
    "~!",
    "~~|~",
    "a|b||c|",
    std::string("CR\rLF\nzero\0!", 13),
    "<n|Rezystor|n> <i|5|i>",
    " <k|",
    "|",
};

TEST(JournalLine, EveryEntryReadsBackAsWritten) {
    std::vector<HistoryEntry> entries{
        Entry(HistoryWhat::Added, Cp("Dioda Schottky’ego ŁĄCZ"), 25, Cp("płytka zegara")),
        Entry(HistoryWhat::Taken, "NE555", 3, "zegar.lst"),
        Entry(HistoryWhat::Taken, "NE555", 3, "zegar.lst", true),
        Entry(HistoryWhat::KindAdded, Cp("Kondensator 100µF")),
        Entry(HistoryWhat::Deleted, Cp("Żarówka"), 0, {}, true),
        Entry(HistoryWhat::Added, "", std::numeric_limits<int64_t>::max()),
        Entry(HistoryWhat::Taken, "x", std::numeric_limits<int64_t>::min()),
        Entry(HistoryWhat::Modified, "", 0, ""),
    };
    HistoryEntry modified = Entry(HistoryWhat::Modified, Cp("Tranzystor BC547 – nowy"));
    modified.changes = {{'n', Cp("Tranzystor BC547"), Cp("Tranzystor BC547 – nowy")},
                        {'c', "0,30", "0,35"},
                        {'o', "", Cp("źródło: Łódź")},
                        {'s', "bc547;npn", ""},
                        {'i', "10", "12"},
                        {'u', "1", "2"}};
    entries.push_back(modified);
    modified.undone = true;
    entries.push_back(modified);
    // The optional fields of the kind line; the datasheet's key is also the
    // key of the journal's own check.
    HistoryEntry extras = Entry(HistoryWhat::Modified, "NE555");
    extras.changes = {{'l', "", Cp("Szafa A/Szuflada 3")},
                      {'m', "10", "0"},
                      {'k', "dane/ne555.pdf", "https://example.com/ne555.pdf"}};
    entries.push_back(extras);
    for (const std::string& value : Hostile) {
        HistoryEntry hostile = Entry(HistoryWhat::Modified, value, -7, value, true);
        hostile.when = value;
        hostile.changes = {{'o', value, value + value}, {'n', "", value}};
        entries.push_back(hostile);
    }
    for (const HistoryEntry& entry : entries) {
        const std::string line = JournalLine(entry);
        SCOPED_TRACE(line);
        EXPECT_EQ(line.find_first_of(std::string("\r\n\0", 3)), std::string::npos);
        EXPECT_EQ(ReadJournalLine(line), entry);
    }
}

// The bytes of a line, so that journals written once read for good.
TEST(JournalLine, HasTheTaggedFormOfTheStockFile) {
    HistoryEntry entry = Entry(HistoryWhat::Modified, Cp("Płytka ~1|2"), 0, "a\r\nb", true);
    entry.changes = {{'i', "4", "5"}};
    const std::string line = Sealed("<t|2027-01-02 14:33:05|t> <w|zmieniono|w> <z|1|z> <r|" +
                                    Cp("Płytka") + " ~~1~!2|r> <d|a~r~nb|d> <I|4|I> <i|5|i>");
    EXPECT_EQ(JournalLine(entry), line);
    EXPECT_EQ(JournalLine(Entry(HistoryWhat::Taken, "NE555", 12)),
              Sealed("<t|2027-01-02 14:33:05|t> <w|zabrano|w> <r|NE555|r> <p|12|p>"));
    EXPECT_EQ(ReadJournalLine(line), entry);
}

TEST(JournalLine, LinesThatDoNotReadGiveNothing) {
    const std::string good = JournalLine(Entry(HistoryWhat::Added, "NE555", 5, "zegar"));
    const std::string other = JournalLine(Entry(HistoryWhat::Added, "NE556", 5, "zegar"));
    std::vector<std::string> bad{
        "", "garbage", std::string(200, '\xFF'),
        // The check of another line, or none.
        good.substr(0, good.size() - 23) + other.substr(other.size() - 23),
        good.substr(0, good.size() - 23),
        Sealed("<t|2027-01-02 14:33:05|t> <w|dodano|w>").substr(1),
        // Each field of the form broken, with a good check.
        Sealed("<w|dodano|w> <r|NE555|r>"),                           // no time
        Sealed("<t|2027|t> <r|NE555|r>"),                             // nothing done
        Sealed("<t|2027|t> <w|ukradziono|w>"),                        // no such doing
        Sealed("<t|2027|t> <w|dodano|w> <p|5a|p>"),                   // pieces not a number
        Sealed("<t|2027|t> <w|dodano|w> <p||p>"),                     //
        Sealed("<t|2027|t> <w|dodano|w> <p|99999999999999999999|p>"), // beyond 64 bits
        Sealed("<t|2027|t> <w|dodano|w> <z|0|z>"),                    // undone written only as 1
        Sealed("<t|2027|t> <w|dodano|w> <r|a~xb|r>"),                 // no such escape
        Sealed("<t|2027|t> <w|dodano|w> <r|ab~|r>"),                  //
        Sealed("<t|2027|t> <w|dodano|w> <r|a|r> <r|b|r>"),            // a field twice
        Sealed("<t|2027|t> <w|zmieniono|w> <N|a|N>"),                 // a change without after
        Sealed("<t|2027|t> <w|zmieniono|w> <n|a|n>"),                 // without before
        Sealed("<t|2027|t> <w|zmieniono|w> <N|a|N> <d|x|d> <n|b|n>"), // apart
        Sealed("<t|2027|t> <w|zmieniono|w> <N|a|N> <n|b|n> <N|c|N> <n|d|n>"),
        Sealed("<t|2027|t> <w|dodano|w> <k|0123456789abcdef|k>"), // a second check
        Sealed("<t|2027|t>  <w|dodano|w>"),                       // not the form
        Sealed("<t|2027|t><w|dodano|w>"),                         //
        Sealed("<t|2027|w> <w|dodano|w>"),                        //
        Sealed("<t|2027|t> <w|dodano|w> "),                       //
        Sealed("<t|2027|t> <w|dodano|w> <d|a|b|d>"),              //
    };
    // Every line cut short, as a crash leaves the last one, and every byte
    // changed.
    for (size_t size = 0; size < good.size(); ++size)
        bad.push_back(good.substr(0, size));
    for (size_t at = 0; at < good.size(); ++at) {
        std::string changed = good;
        changed[at] = static_cast<char>(changed[at] ^ 0x20);
        bad.push_back(changed);
    }
    for (const std::string& line : bad)
        EXPECT_EQ(ReadJournalLine(line), std::nullopt) << line;
}

// A newer program may add fields anywhere before the check but between the
// values before and after a change.
TEST(JournalLine, FieldsNotKnownArePassedOver) {
    HistoryEntry entry = Entry(HistoryWhat::Modified, "NE555", 2, "zegar");
    entry.changes = {{'u', "1", "3"}};
    EXPECT_EQ(ReadJournalLine(Sealed("<x|nowe|x> <t|2027-01-02 14:33:05|t> <w|zmieniono|w> "
                                     "<Q|a~qb|Q> <r|NE555|r> <p|2|p> <d|zegar|d> <2|x|2> "
                                     "<U|1|U> <u|3|u> <X|y|X> <X|z|X>")),
              entry);
}

TEST(JournalLine, ChangesOfKeysNotOfTheKindLineAreRefused) {
    for (const std::vector<FieldChange>& changes :
         {std::vector<FieldChange>{{'t', "a", "b"}},
          {{'N', "a", "b"}},
          {{'\0', "a", "b"}},
          {{'n', "a", "b"}, {'i', "1", "2"}, {'n', "b", "c"}}}) {
        HistoryEntry entry = Entry(HistoryWhat::Modified, "x");
        entry.changes = changes;
        EXPECT_THROW(JournalLine(entry), std::invalid_argument) << changes.front().key;
    }
}

// ---- the file ----------------------------------------------------------------

TEST(Journal, BesideTheStockFile) {
    EXPECT_EQ(JournalPathOf("/dane/Warmelio.wlx"), "/dane/Warmelio.wlx.historia");
}

TEST(Journal, ReadSkipsWhatDoesNotRead) {
    QTemporaryDir dir;
    const QString path = JournalPathOf(StockFilePath(dir.path()));
    EXPECT_TRUE(ReadJournal(path).empty()) << "a missing journal";
    const HistoryEntry first = Entry(HistoryWhat::KindAdded, Cp("Dioda Ł"));
    const HistoryEntry second = Entry(HistoryWhat::Added, Cp("Dioda Ł"), 4, "zakupy");
    const HistoryEntry third = Entry(HistoryWhat::Taken, "NE555", 1);
    const std::string cut = JournalLine(third);
    test::WriteBytes(path, JournalLine(first) + "\r\n" + "garbage\r\n\r\n" +
                               std::string("\0\xFF\r", 3) + "\n" + JournalLine(second) + "\n" +
                               cut.substr(0, cut.size() - 1));
    EXPECT_EQ(ReadJournal(path), (std::vector<HistoryEntry>{first, second}));
    // A journal that is there but cannot be read is an error, not an empty
    // history.
    QTemporaryDir other;
    EXPECT_THROW(ReadJournal(other.path()), FileError);
}

TEST(Journal, AppendsMakeTheJournalAndAddToItAndGoBack) {
    QTemporaryDir dir;
    const QString path = JournalPathOf(StockFilePath(dir.path()));
    const std::vector<HistoryEntry> firstSave{Entry(HistoryWhat::KindAdded, "NE555"),
                                              Entry(HistoryWhat::Added, "NE555", 10)};
    const std::vector<HistoryEntry> secondSave{Entry(HistoryWhat::Taken, "NE555", 3, "zegar")};
    EXPECT_EQ(AppendJournal(path, firstSave), NoJournal);
    EXPECT_EQ(test::ReadBytes(path), Lines(firstSave));
    const auto sizeBefore = static_cast<int64_t>(Lines(firstSave).size());
    EXPECT_EQ(AppendJournal(path, secondSave), sizeBefore);
    EXPECT_EQ(test::ReadBytes(path), Lines(firstSave) + Lines(secondSave));
    EXPECT_EQ(AppendJournal(path, {}), static_cast<int64_t>(test::ReadBytes(path).size()));

    // The stock's save that followed failed: the journal goes back.
    RestoreJournal(path, sizeBefore);
    EXPECT_EQ(test::ReadBytes(path), Lines(firstSave));
    RestoreJournal(path, sizeBefore + 100);
    EXPECT_EQ(test::ReadBytes(path), Lines(firstSave)) << "never longer";
    RestoreJournal(path, NoJournal);
    EXPECT_TRUE(Names(dir.path()).isEmpty());
    EXPECT_EQ(AppendJournal(path, {}), NoJournal);
    EXPECT_TRUE(Names(dir.path()).isEmpty());
}

// A crash cut the last append short: the next one ends that line first, so
// its own entries read whole.
TEST(Journal, AnAppendAfterACutLineReadsWhole) {
    QTemporaryDir dir;
    const QString path = JournalPathOf(StockFilePath(dir.path()));
    const HistoryEntry kept = Entry(HistoryWhat::Added, "NE555", 10);
    const HistoryEntry cut = Entry(HistoryWhat::Taken, "NE555", 2, "zegar");
    const HistoryEntry added = Entry(HistoryWhat::Taken, "NE555", 3);
    const std::string before = Lines({kept}) + JournalLine(cut).substr(0, 30);
    test::WriteBytes(path, before);
    EXPECT_EQ(AppendJournal(path, {added}), static_cast<int64_t>(before.size()));
    EXPECT_EQ(test::ReadBytes(path), before + "\r\n" + Lines({added}));
    EXPECT_EQ(ReadJournal(path), (std::vector<HistoryEntry>{kept, added}));
    RestoreJournal(path, static_cast<int64_t>(before.size()));
    EXPECT_EQ(test::ReadBytes(path), before);
}

// Each call an append makes, failed in turn as a disk fails: the append
// either lands whole or throws and leaves the journal as it was.
TEST(JournalFaults, EveryCallOfAnAppendFailedInTurn) {
    ASSERT_TRUE(FailCall::Loaded());
    const std::vector<HistoryEntry> entries{Entry(HistoryWhat::Taken, "NE555", 3, "zegar"),
                                            Entry(HistoryWhat::Deleted, Cp("Żarówka"))};
    for (const bool existed : {true, false})
        for (const char* family :
             {"open", "write", "hint", "sync", "link", "rename", "chmod", "close"})
            for (int n = 1;; ++n) {
                bool reached = false;
                for (const char* error : {"ENOSPC", "EIO"}) {
                    SCOPED_TRACE(QString("%1 #%2 %3, %4")
                                     .arg(family)
                                     .arg(n)
                                     .arg(error, existed ? "existing" : "missing")
                                     .toStdString());
                    QTemporaryDir dir;
                    const QString path = JournalPathOf(StockFilePath(dir.path()));
                    const std::string old = existed ? Lines({Entry(HistoryWhat::Added, "x")}) : "";
                    if (existed) test::WriteBytes(path, old);
                    std::optional<QString> message;
                    FailCall fail(dir.path());
                    fail.Arm(family, n, error);
                    try {
                        AppendJournal(path, entries);
                    } catch (const FileError& e) {
                        message = QString::fromUtf8(e.what());
                    }
                    reached = !fail.StruckAt().isEmpty();
                    fail.Disarm();
                    const bool fatal = (QString(family) == "write" && n == 1) ||
                                       (QString(family) == "sync" && n == 1);
                    if (fatal) {
                        EXPECT_TRUE(message) << "the entries may not be on the disk";
                    }
                    if (message) {
                        EXPECT_TRUE(message->contains(QString("„%1”").arg(ShownPath(path))))
                            << message->toStdString();
                        EXPECT_EQ(QFile::exists(path), existed);
                        if (existed) {
                            EXPECT_EQ(test::ReadBytes(path), old);
                        }
                    } else {
                        EXPECT_EQ(test::ReadBytes(path), old + Lines(entries));
                    }
                }
                if (!reached) break;
            }
}

// ---- the history view ----------------------------------------------------------

TEST(JournalHistory, OneKindsAndOneNotesEntriesNewestFirst) {
    std::vector<HistoryEntry> all{
        Entry(HistoryWhat::KindAdded, Cp("Dioda Ł")),                    // 0
        Entry(HistoryWhat::Added, Cp("Dioda Ł"), 10, Cp("Zakupy Łódź")), // 1
        Entry(HistoryWhat::Taken, "NE555", 2, Cp("płytka ZEGARA")),      // 2
        Entry(HistoryWhat::Taken, Cp("dioda ł"), 3, "zegar.lst"),        // 3
        Entry(HistoryWhat::Taken, Cp("Dioda Ł2"), 1, "zegar.lst"),       // 4
        Entry(HistoryWhat::Taken, Cp("Dioda Ł"), 3, "zegar.lst", true),  // 5
        Entry(HistoryWhat::Added, Cp("Dioda"), 1, "radio"),              // 6
        Entry(HistoryWhat::Modified, "D1"),                              // 7
        Entry(HistoryWhat::Taken, "D1", 1, "radio"),                     // 8
    };
    // Renamed to D1, then a take: D1's history reaches back to Dioda's.
    all[7].changes = {{'n', "Dioda", "D1"}, {'c', "0,1", "0,2"}};
    struct Case {
        bool byNote;
        const char* text;
        std::vector<size_t> found;
    };
    const Case cases[] = {
        {false, "  DIODA ł ", {5, 3, 1, 0}},
        {false, "Dioda", {6}},
        {false, "d1", {8, 7, 6}},
        {false, "NE555", {2}},
        {false, "NE", {}},
        {true, "ZeGaR", {5, 4, 3, 2}},
        {true, "łódź", {1}},
        {true, ".lst", {5, 4, 3}},
        {true, "zegar ", {}},
        {true, "", {8, 7, 6, 5, 4, 3, 2, 1, 0}},
        {true, "radio", {8, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<HistoryEntry> expected;
        for (const size_t k : c.found)
            expected.push_back(all[k]);
        const std::string text = Cp(c.text);
        EXPECT_EQ(c.byNote ? NoteHistory(all, text) : KindHistory(all, text), expected);
    }
}

TEST(JournalHistory, WhatTheViewShows) {
    struct Case {
        HistoryWhat what;
        bool undone;
        const char* shown;
    };
    const Case cases[] = {
        {HistoryWhat::Added, false, "dodano"},
        {HistoryWhat::Taken, false, "zabrano"},
        {HistoryWhat::KindAdded, false, "nowy rodzaj"},
        {HistoryWhat::Modified, false, "zmieniono"},
        {HistoryWhat::Deleted, false, "usunięto"},
        {HistoryWhat::Taken, true, "cofnięto: zabrano"},
        {HistoryWhat::Deleted, true, "cofnięto: usunięto"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WhatText(Entry(c.what, "x", 0, {}, c.undone)), QString::fromUtf8(c.shown));
}

} // namespace
