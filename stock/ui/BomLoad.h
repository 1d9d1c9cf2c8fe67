#pragma once
#include <QString>
#include <QStringList>

class QPlainTextEdit;

namespace wm {

class Boxes;

// Puts a parts list read from the file's lines into the edit-list memo and
// says what became of its rows; a list that does not read leaves the memo as
// it was and says why.
void LoadBom(QPlainTextEdit* memo, const Boxes& boxes, const QString& path,
             const QStringList& fileLines);

} // namespace wm
