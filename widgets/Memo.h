#pragma once
#include <QString>
#include <QStringList>

class QPlainTextEdit;

namespace wm {

// The longest paragraph a memo lays out as one piece. Qt lays out a paragraph
// whole whenever it is shown or the memo's width changes, and it wraps a run
// without break opportunities in time that grows with the square of the run's
// length; a longer line is therefore kept in pieces of at most this many
// characters, and the memo lays out only the pieces in view.
inline constexpr qsizetype MemoPieceLength = 4096;

// Shows the text in the memo. A line longer than MemoPieceLength goes into
// several paragraphs; the breaks between them are only the memo's and are
// left out again by MemoText, whatever the user types around them.
void SetMemoText(QPlainTextEdit* memo, const QString& text);
// The same for the lines joined by line feeds, without joining them: a long
// line shared with another memo is not copied.
void SetMemoLines(QPlainTextEdit* memo, const QStringList& lines);

// The same for a memo the user may not open: while it is hidden, a text with
// a long line goes in only when the memo is shown or MemoText reads it, and
// whatever else changes the memo's text first replaces it.
void SetMemoTextWhenShown(QPlainTextEdit* memo, const QString& text);
void SetMemoLinesWhenShown(QPlainTextEdit* memo, const QStringList& lines);

// The memo's text as typed: lines joined by line feeds (also where the user
// typed a line or paragraph separator), the memo's own breaks left out, and
// no-break spaces kept as they are.
QString MemoText(const QPlainTextEdit* memo);

} // namespace wm
