#pragma once
#include "store/packedlines.h"

#include <QString>
#include <QStringList>
#include <string>
#include <string_view>
#include <vector>

// The edit list between the memo (Unicode), the logic (Windows-1250) and
// edit-list files.
namespace wm {

// The memo's lines: a line break at the very end of the text makes no line.
QStringList SplitMemoText(const QString& text);
// The text whose lines are these, so that SplitMemoText gives them back.
QString JoinMemoText(const QStringList& lines);

// Windows-1250 edit lines. A character the code page cannot hold becomes a
// zero byte: no name holding one matches a kind.
std::vector<std::string> EncodeEditLines(const QStringList& memoLines);
// Memo lines from edit lines. A line still holding a zero byte was examined
// and marked, not rewritten, so it is shown as typed in memoLines, with the
// codes now in front of it.
QStringList DecodeEditLines(const std::vector<std::string>& lines, const QStringList& memoLines);

bool IsValidUtf8(std::string_view bytes);

// The lines of an edit-list file already split at its line breaks: UTF-8 when
// the whole file is valid UTF-8 (a byte order mark at its start is dropped),
// Windows-1250 otherwise.
QStringList DecodeEditListFile(const PackedLines& fileLines);

} // namespace wm
