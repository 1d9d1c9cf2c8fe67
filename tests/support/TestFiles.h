#pragma once
#include <QString>
#include <string>
#include <vector>

namespace wm::test {

std::string ReadBytes(const QString& path);
void WriteBytes(const QString& path, const std::string& bytes);
// Writes lines, each followed by CR LF.
void WriteLines(const QString& path, const std::vector<std::string>& lines);
// A Windows-1250 line from UTF-8 text typed in a test.
std::string Cp(const char* utf8);

} // namespace wm::test
