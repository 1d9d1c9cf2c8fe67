#include "store/journal.h"

#include "store/codepage.h"
#include "store/errors.h"
#include "store/savefile.h"
#include "store/stockfile.h"
#include "store/tagged.h"

#include <QFile>
#include <QFileInfo>
#include <array>
#include <bitset>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <stdexcept>
#include <system_error>

#ifdef __unix__
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// Header only: the hash needs no library of its own.
#define XXH_INLINE_ALL
#include <xxhash.h>

namespace wm {

namespace {

struct WhatWords {
    HistoryWhat what;
    // In the journal: plain ASCII, read by a person as well as the program.
    std::string_view stored;
    // UTF-8, as the history view shows it.
    const char* shown;
};

constexpr std::array<WhatWords, 5> Words{{
    {HistoryWhat::Added, "dodano", "dodano"},
    {HistoryWhat::Taken, "zabrano", "zabrano"},
    {HistoryWhat::KindAdded, "nowy", "nowy rodzaj"},
    {HistoryWhat::Modified, "zmieniono", "zmieniono"},
    {HistoryWhat::Deleted, "usunieto", "usunięto"},
}};

template <class Is> const WhatWords* FindWords(Is&& is) {
    for (const WhatWords& words : Words)
        if (is(words)) return &words;
    return nullptr;
}

const WhatWords* WordsOf(HistoryWhat what) {
    return FindWords([what](const WhatWords& words) { return words.what == what; });
}

// The journal's own keys; the kind line's keys stand for the changes.
constexpr char WhenKey = 't';
constexpr char WhatKey = 'w';
constexpr char UndoneKey = 'z';
constexpr char NameKey = 'r';
constexpr char PiecesKey = 'p';
constexpr char NoteKey = 'd';
constexpr char CheckKey = 'k';
constexpr char OrderKey = 'h';
constexpr std::string_view OwnKeys = "twzrpdkh";

// The upper-case key that holds the value before a change of a kind-line
// key, and back.
char BeforeKey(char key) {
    return static_cast<char>(key - 'a' + 'A');
}
char ChangedKey(char beforeKey) {
    return static_cast<char>(beforeKey - 'A' + 'a');
}

// The bytes a value cannot hold as they are, and the letter that stands for
// each after the escape.
constexpr char Escape = '~';
constexpr std::string_view Escaped("~|\r\n\0", 5);
constexpr std::string_view EscapeLetters = "~!rn0";

void AddEscaped(std::string& line, std::string_view value) {
    for (const char c : value) {
        const size_t escaped = Escaped.find(c);
        if (escaped == std::string_view::npos) {
            line += c;
        } else {
            line += Escape;
            line += EscapeLetters[escaped];
        }
    }
}

// False when an escape is not one AddEscaped writes.
bool ReadEscaped(std::string_view raw, std::string& value) {
    value.clear();
    value.reserve(raw.size());
    for (size_t k = 0; k < raw.size(); ++k) {
        if (raw[k] != Escape) {
            value += raw[k];
            continue;
        }
        const size_t letter =
            ++k < raw.size() ? EscapeLetters.find(raw[k]) : std::string_view::npos;
        if (letter == std::string_view::npos) return false;
        value += Escaped[letter];
    }
    return true;
}

void AddField(std::string& line, char key, std::string_view value) {
    if (!line.empty()) line += ' ';
    line += '<';
    line += key;
    line += '|';
    AddEscaped(line, value);
    line += '|';
    line += key;
    line += '>';
}

// " <k|" and 16 hex digits and "|k>".
constexpr size_t CheckFieldSize = 23;

std::string HexHash(std::string_view bytes) {
    std::string hex(16, '0');
    const uint64_t hash = XXH3_64bits(bytes.data(), bytes.size());
    for (size_t k = 0; k < hex.size(); ++k)
        hex[k] = "0123456789abcdef"[(hash >> (60 - 4 * k)) & 0xF];
    return hex;
}

std::string CheckField(std::string_view body) {
    std::string field = " <";
    field += CheckKey;
    field += '|';
    field += HexHash(body);
    field += '|';
    field += CheckKey;
    field += '>';
    return field;
}

// Reads the fields of the line before its check into the entry.
class FieldReader {
public:
    explicit FieldReader(HistoryEntry& entry) : entry_(entry) {}

    bool Read(std::string_view body) {
        size_t at = 0;
        for (;;) {
            if (at + 3 > body.size() || body[at] != '<' || body[at + 2] != '|') return false;
            const char key = body[at + 1];
            const size_t end = body.find('|', at + 3);
            if (end == std::string_view::npos || end + 3 > body.size() || body[end + 1] != key ||
                body[end + 2] != '>')
                return false;
            if (!Take(key, body.substr(at + 3, end - at - 3))) return false;
            at = end + 3;
            if (at == body.size()) break;
            if (body[at] != ' ') return false;
            ++at;
        }
        return after_ == 0 && seen_[static_cast<unsigned char>(WhenKey)] &&
               seen_[static_cast<unsigned char>(WhatKey)];
    }

private:
    bool Take(char key, std::string_view raw) {
        // The value after a change stands right after the value before.
        if (after_ != 0) {
            if (key != after_) return false;
            after_ = 0;
            return ReadEscaped(raw, entry_.changes.back().after);
        }
        const bool changed =
            key >= 'A' && key <= 'Z' && KindKeys.find(ChangedKey(key)) != std::string_view::npos;
        const bool own = OwnKeys.find(key) != std::string_view::npos;
        // A kind-line key alone is out of place; keys of a newer program pass.
        if (KindKeys.find(key) != std::string_view::npos) return false;
        if (!changed && !own) return true;
        auto&& seen = seen_[static_cast<unsigned char>(key)];
        if (seen) return false;
        seen = true;
        std::string value;
        if (!ReadEscaped(raw, value)) return false;
        if (changed) {
            after_ = ChangedKey(key);
            entry_.changes.push_back({after_, std::move(value), {}});
            return true;
        }
        switch (key) {
        case WhenKey:
            entry_.when = std::move(value);
            return true;
        case WhatKey: {
            const WhatWords* const words =
                FindWords([&](const WhatWords& candidate) { return candidate.stored == value; });
            if (!words) return false;
            entry_.what = words->what;
            return true;
        }
        case UndoneKey:
            entry_.undone = true;
            return value == "1";
        case NameKey:
            entry_.name = std::move(value);
            return true;
        case PiecesKey: {
            const char* const end = value.data() + value.size();
            const auto read = std::from_chars(value.data(), end, entry_.pieces);
            return read.ec == std::errc() && read.ptr == end;
        }
        case NoteKey:
            entry_.note = std::move(value);
            return true;
        case OrderKey:
            entry_.order = std::move(value);
            return true;
        default:
            return false; // the check, which stands last and only once
        }
    }

    HistoryEntry& entry_;
    std::bitset<256> seen_;
    // The kind-line key whose value after must come next; 0 when none.
    char after_ = 0;
};

} // namespace

std::string JournalLine(const HistoryEntry& entry) {
    const WhatWords* const words = WordsOf(entry.what);
    if (!words) throw std::invalid_argument("JournalLine: no such HistoryWhat");
    std::string line;
    AddField(line, WhenKey, entry.when);
    AddField(line, WhatKey, words->stored);
    if (entry.undone) AddField(line, UndoneKey, "1");
    AddField(line, NameKey, entry.name);
    if (entry.pieces != 0) AddField(line, PiecesKey, std::to_string(entry.pieces));
    if (!entry.note.empty()) AddField(line, NoteKey, entry.note);
    std::string keys;
    for (const FieldChange& change : entry.changes) {
        if (change.key == '\0' || KindKeys.find(change.key) == std::string_view::npos ||
            keys.find(change.key) != std::string::npos)
            throw std::invalid_argument("JournalLine: a change's key is not one of a kind line");
        keys += change.key;
        AddField(line, BeforeKey(change.key), change.before);
        AddField(line, change.key, change.after);
    }
    if (!entry.order.empty()) AddField(line, OrderKey, entry.order);
    line += CheckField(line);
    return line;
}

std::optional<HistoryEntry> ReadJournalLine(std::string_view line) {
    if (line.size() <= CheckFieldSize) return std::nullopt;
    const std::string_view body = line.substr(0, line.size() - CheckFieldSize);
    if (line.substr(body.size()) != CheckField(body)) return std::nullopt;
    HistoryEntry entry;
    if (!FieldReader(entry).Read(body)) return std::nullopt;
    return entry;
}

std::string OrderFileHash(std::string_view fileBytes) {
    return HexHash(fileBytes);
}

QString JournalPathOf(const QString& stockFile) {
    return stockFile + ".historia";
}

namespace {

[[noreturn]] void WriteFailed(const QString& path, const QString& why) {
    throw FileError(QString("Nie można zapisać historii w pliku „%1”: %2")
                        .arg(ShownPath(path), why)
                        .toStdString());
}

[[noreturn]] void ReadFailed(const QString& path, const QString& why) {
    throw FileError(QString("Nie można odczytać historii z pliku „%1”: %2")
                        .arg(ShownPath(path), why)
                        .toStdString());
}

QString SystemMessage(int error) {
    return QString::fromStdString(std::system_category().message(error));
}

bool Missing(const QString& path) {
#ifdef __unix__
    // Only a name that is not there: a folder that may not be looked into is
    // an error, not an empty history.
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) != 0 && errno == ENOENT;
#else
    return !QFileInfo::exists(path);
#endif
}

// Keeps another copy of the program from appending while this one appends
// or cuts back, so that the size taken stays the journal's. A file system
// without locks only goes without.
void Lock(QFile& file) {
#ifdef __unix__
    while (::flock(file.handle(), LOCK_EX) != 0 && errno == EINTR) {
    }
#else
    (void)file;
#endif
}

// 0 or the error of the sync.
int Sync(QFile& file) {
#ifdef __linux__
    return ::fdatasync(file.handle()) == 0 ? 0 : errno;
#elif defined(__unix__)
    return ::fsync(file.handle()) == 0 ? 0 : errno;
#else
    (void)file;
    return 0;
#endif
}

constexpr QIODevice::OpenMode Appending =
    QIODevice::ReadWrite | QIODevice::Append | QIODevice::Unbuffered;

// Opens the journal for appending; true when it made it. A journal made by
// another copy meanwhile is opened as it is.
bool OpenForAppending(QFile& file, const QString& path) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (file.open(Appending | QIODevice::ExistingOnly)) return false;
        if (!Missing(path)) break;
        if (file.open(Appending | QIODevice::NewOnly)) return true;
        if (Missing(path)) break;
    }
    WriteFailed(path, file.errorString());
}

} // namespace

int64_t AppendJournal(const QString& path, const std::vector<HistoryEntry>& entries) {
    if (entries.empty()) {
        const QFileInfo info(path);
        return info.exists() ? info.size() : NoJournal;
    }
    std::string lines;
    for (const HistoryEntry& entry : entries) {
        lines += JournalLine(entry);
        lines += "\r\n";
    }
    QFile file(path);
    const bool made = OpenForAppending(file, path);
    Lock(file);
    const int64_t size = file.size();
    // What was written goes again before the error is told.
    const auto fail = [&](const QString& why) {
        if (made) {
            file.close();
            QFile::remove(path);
        } else {
            file.resize(size);
            Sync(file);
        }
        WriteFailed(path, why);
    };
    char last = '\n';
    if (size > 0 && !(file.seek(size - 1) && file.getChar(&last))) fail(file.errorString());
    if (last != '\n') lines.insert(0, "\r\n");
    if (file.write(lines.data(), static_cast<qint64>(lines.size())) !=
        static_cast<qint64>(lines.size()))
        fail(file.errorString());
    if (const int error = Sync(file))
        fail(QString("nie udało się zapisać nowych wpisów na dysku: %1").arg(SystemMessage(error)));
    // A journal made anew is not there after a crash until its folder is synced.
    if (made)
        if (const int error = SyncFolderOf(path))
            fail(QString("nie udało się zapisać na dysku jego folderu: %1")
                     .arg(SystemMessage(error)));
    return made ? NoJournal : size;
}

void RestoreJournal(const QString& path, int64_t sizeBefore) {
    if (sizeBefore < 0) {
        QFile::remove(path);
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered)) return;
    Lock(file);
    if (file.size() > sizeBefore && file.resize(sizeBefore)) Sync(file);
}

std::vector<HistoryEntry> ReadJournal(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (Missing(path)) return {};
        ReadFailed(path, file.errorString());
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) ReadFailed(path, file.errorString());
    std::vector<HistoryEntry> entries;
    const char* at = bytes.constData();
    const char* const end = at + bytes.size();
    while (at < end) {
        const void* found = std::memchr(at, '\n', static_cast<size_t>(end - at));
        const char* const brk = found ? static_cast<const char*>(found) : end;
        std::string_view line(at, static_cast<size_t>(brk - at));
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (std::optional<HistoryEntry> entry = ReadJournalLine(line))
            entries.push_back(std::move(*entry));
        at = brk + (brk < end ? 1 : 0);
    }
    return entries;
}

namespace {

template <class Matches>
std::vector<HistoryEntry> NewestFirst(const std::vector<HistoryEntry>& all, Matches&& matches) {
    std::vector<HistoryEntry> found;
    for (size_t k = all.size(); k-- > 0;)
        if (matches(all[k])) found.push_back(all[k]);
    return found;
}

} // namespace

std::vector<HistoryEntry> KindHistory(const std::vector<HistoryEntry>& all, std::string_view name) {
    std::string lowered = Lower(Trim(name));
    return NewestFirst(all, [&](const HistoryEntry& entry) {
        if (!LowersTo(Trim(entry.name), lowered)) return false;
        // Before a rename the kind had its old name: the older entries are
        // found under it.
        if (entry.what == HistoryWhat::Modified && !entry.undone)
            for (const FieldChange& change : entry.changes)
                if (change.key == 'n') lowered = Lower(Trim(change.before));
        return true;
    });
}

std::vector<HistoryEntry> NoteHistory(const std::vector<HistoryEntry>& all, std::string_view text) {
    const std::string lowered = Lower(text);
    return NewestFirst(all, [&](const HistoryEntry& entry) {
        return Lower(entry.note).find(lowered) != std::string::npos;
    });
}

QString WhatText(const HistoryEntry& entry) {
    const WhatWords* const words = WordsOf(entry.what);
    if (!words) return {};
    const QString word = QString::fromUtf8(words->shown);
    return entry.undone ? QString::fromUtf8("cofnięto: ") + word : word;
}

} // namespace wm
