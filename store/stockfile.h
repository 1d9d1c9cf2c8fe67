#pragma once
#include <QString>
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
std::vector<std::string> SplitStockText(std::string_view bytes);
// Every line followed by CR LF.
std::string JoinStockText(const std::vector<std::string>& lines);

// The file is read and written in pieces of this many bytes, so a large stock
// is never held whole beside its lines.
inline constexpr size_t StockFilePiece = 1 << 20;

// A file, not a folder, at the path.
bool StockFileExists(const QString& path);
// Throws FileError naming the file.
std::vector<std::string> ReadStockFile(const QString& path);
// Writes a new file beside the old one and only then puts it in place, so a
// failed write leaves the old file whole. Throws FileError naming the file.
void WriteStockFile(const QString& path, const std::vector<std::string>& lines);
// The same with firstLine written in front of the lines.
void WriteStockFile(const QString& path, std::string_view firstLine,
                    const std::vector<std::string>& lines);

} // namespace wm
