#pragma once
#include "store/errors.h"
#include "store/packedlines.h"

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wm {

// The two lines of a new stock file.
inline constexpr std::string_view DefaultSettingsLine =
    "<o|opcje|o><h|1|h><i|1|i><b|1|b><q|1|q><s|1|s><t|0|t><p|0|p><x|680|x><y|430|y>";
// Windows-1250 bytes of the example kind (0xB3 is ł).
inline constexpr std::string_view DefaultKindLine =
    "<n|Rezystor 1k|n> <i|0|i> <u|0|u> <s||s> <o|To jest przyk\xB3"
    "adowy element wygenerowany automatycznie|o> <c|0,03|c>";

QString StockFilePath(const QString& programDir);
// A path as messages show it: without doubled separators or "." and ".."
// steps. The file is still opened by the path as built.
QString ShownPath(const QString& path);

// Lines at CR LF, lone CR and lone LF; no extra line after a final break; a
// zero byte ends the text.
PackedLines SplitStockText(std::string_view bytes);
// Every line followed by CR LF.
std::string JoinStockText(const PackedLines& lines);

// The file is read and written in pieces of this many bytes: read straight
// into the lines' own block, written without a whole copy of the stock.
inline constexpr size_t StockFilePiece = 1 << 20;

// What the stock file was when this program last read or wrote it, so that a
// save can tell whether another program has changed it since.
struct StockFileStamp {
    // False until a file has been read or written.
    bool known = false;
    int64_t size = 0;
    // Modification time in milliseconds since the epoch.
    int64_t modified = 0;
    // Whether the file was written so shortly before the stamp was taken that
    // a later write could bear the same time (file systems keep times in
    // ticks of up to two seconds): the time then proves nothing.
    bool recent = false;
    // A hash of all the file's bytes, a zero byte and what follows it included.
    uint64_t hashLow = 0;
    uint64_t hashHigh = 0;

    bool operator==(const StockFileStamp&) const = default;
};

// A file, not a folder, at the path.
bool StockFileExists(const QString& path);
// Throws FileError naming the file. The stamp, when asked for, describes the
// bytes read.
PackedLines ReadStockFile(const QString& path, StockFileStamp* stamp = nullptr);
// A save whose new file is in place but not known to be on the disk: the
// system did not sync its folder, so a crash could still bring back the old
// file. The stamp is the new file's.
class SaveUnconfirmed : public FileError {
public:
    SaveUnconfirmed(const std::string& message, const StockFileStamp& stamp)
        : FileError(message), stamp(stamp) {}
    StockFileStamp stamp;
};

// Writes a new file beside the old one and only then puts it in place, so a
// failed write leaves the old file whole: every step, the sync of the new
// bytes included, is checked before the old file is replaced. A link is
// followed: the file at its end gets the new bytes and keeps its
// permissions. The old file's bytes are kept in its BackupPath, and nothing
// is written when they cannot be. What
// earlier saves left behind is removed (RemoveSaveLeftovers). Returns the new
// file's stamp. Throws FileError naming the file; SaveUnconfirmed once the
// new file is in place.
StockFileStamp WriteStockFile(const QString& path, const PackedLines& lines);
// The same with firstLine written in front of the lines.
StockFileStamp WriteStockFile(const QString& path, std::string_view firstLine,
                              const PackedLines& lines);

// Whether the file at the path is no longer the one the stamp describes. A
// path with no file at it is not changed: a save writes it anew. The bytes
// are read again only when the size is the same but the time is not (or the
// stamp is recent), so a file merely touched, or rewritten with the same
// bytes, is not changed.
bool StockFileChanged(const QString& path, const StockFileStamp& stamp);

} // namespace wm
