#pragma once
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The history of the stock: every change is an entry, appended to a journal
// beside the stock file when the stock is saved. One Windows-1250 tagged line
// an entry, each ended by CR LF as the stock file's lines are:
//   <t|2027-01-02 14:33:05|t> <w|zabrano|w> <r|NE555|r> <p|5|p> <d|płytka zegara|d>
//   <k|0123456789abcdef|k>            (all on one line)
// t  when, local time to the second, as given
// w  what: dodano, zabrano, nowy, zmieniono, usunieto
// z  1 when the entry records that such a change was undone; absent otherwise
// r  the kind's name, as stored in its line
// p  pieces added or taken, decimal; absent when 0
// d  the note (the edit list's file name or the user's own); absent when empty
// N n, I i, U u, S s, O o, C c   one pair a changed field of the kind line:
//    upper-case key the value before, lower-case the value after, side by side
// h  the XXH3-64 hash, 16 hex digits, of the shop's order file whose list the
//    change added; absent otherwise
// k  last: the XXH3-64 hash, 16 hex digits, of all the line before " <k|"
// A value holds no '|', so no marker can form in it or across its ends: '~'
// is written "~~", '|' "~!", CR "~r", LF "~n" and a zero byte "~0", and each
// reads back as it was. A line cut short by a crash, or any other that does
// not read, has no valid k and is skipped. Keys the reader does not know are
// passed over: a newer program may add some before k.
namespace wm {

enum class HistoryWhat { Added, Taken, KindAdded, Modified, Deleted };

struct FieldChange {
    // A key of the kind line: n, i, u, s, o, c, l, m or k.
    char key = 'n';
    std::string before, after;
    bool operator==(const FieldChange&) const = default;
};

struct HistoryEntry {
    // Local date and time to the second, "2027-01-02 14:33:05".
    std::string when;
    HistoryWhat what = HistoryWhat::Added;
    // The entry records that such a change was undone.
    bool undone = false;
    // The kind's name, Windows-1250 as stored.
    std::string name;
    // Pieces added or taken; 0 where none.
    int64_t pieces = 0;
    // The edit list's file name or the user's note, Windows-1250.
    std::string note;
    // For Modified: the fields that changed, old and new, each key once.
    std::vector<FieldChange> changes;
    // The hash of the order file whose list made the change (OrderFileHash);
    // empty for any other change.
    std::string order;
    bool operator==(const HistoryEntry&) const = default;
};

// The entry's line, without the line break. A change whose key is not one of
// the kind line's, or a key given twice, is the caller's fault:
// std::invalid_argument.
std::string JournalLine(const HistoryEntry& entry);
// The entry of a line; nothing when the line does not read.
std::optional<HistoryEntry> ReadJournalLine(std::string_view line);

// The hash the entries of an order's list carry: XXH3-64 of the file's bytes,
// 16 lower-case hex digits.
std::string OrderFileHash(std::string_view fileBytes);

// "Warmelio.wlx.historia" beside "Warmelio.wlx".
QString JournalPathOf(const QString& stockFile);

// What AppendJournal returns when it made the journal.
inline constexpr int64_t NoJournal = -1;

// Appends the entries' lines, on the disk before it returns; creates the
// journal when it is missing. Returns the journal's size before, or
// NoJournal when there was none, for RestoreJournal. Throws FileError naming
// the journal, and then leaves it as it was (one that did not exist stays
// absent). A last line that a crash cut short is ended first, so that the
// new entries do not join it.
int64_t AppendJournal(const QString& path, const std::vector<HistoryEntry>& entries);
// Puts the journal back to the size AppendJournal returned (when the save of
// the stock that followed failed); NoJournal removes it. Best effort: never
// throws, and never cuts a journal shorter than the size already.
void RestoreJournal(const QString& path, int64_t sizeBefore);
// The entries, oldest first, lines that do not read skipped; a missing
// journal is an empty history. One that cannot be read throws FileError.
std::vector<HistoryEntry> ReadJournal(const QString& path);

// The entries of the kind of the name, newest first: the name given trimmed,
// both lower-cased, as FindKindIndex compares names. A rename's entry bears
// the new name; the entries before it are found under the old one.
std::vector<HistoryEntry> KindHistory(const std::vector<HistoryEntry>& all, std::string_view name);
// The entries whose note, lower-cased, holds the text lower-cased, newest
// first; an empty text is held by every note.
std::vector<HistoryEntry> NoteHistory(const std::vector<HistoryEntry>& all, std::string_view text);

// The word the history view shows for what the entry did: "dodano",
// "zabrano", "nowy rodzaj", "zmieniono", "usunięto"; "cofnięto: zabrano"
// and so on for an undone one.
QString WhatText(const HistoryEntry& entry);

} // namespace wm
