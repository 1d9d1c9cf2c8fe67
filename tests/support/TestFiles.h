#pragma once
#include <QString>
#include <string>
#include <vector>

namespace wm::test {

std::string ReadBytes(const QString& path);
void WriteBytes(const QString& path, const std::string& bytes);
// Writes lines, each followed by CR LF.
void WriteLines(const QString& path, const std::vector<std::string>& lines);
// Writes the stock file of the folder: a settings line with every box and
// question on (or all off) and the smallest client size, then the kind lines.
void WriteStock(const QString& folder, const std::vector<std::string>& kinds, bool boxes);
// Puts a stock file that exists but cannot be read in the folder, in place of
// the one there: without permission for a normal user; as root, a link to a
// file whose reads fail.
void WriteUnreadableStock(const QString& folder);
// A Windows-1250 line from UTF-8 text typed in a test.
std::string Cp(const char* utf8);

} // namespace wm::test
