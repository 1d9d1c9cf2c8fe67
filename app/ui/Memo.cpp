#include "app/ui/Memo.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <vector>

namespace wm {
namespace {

// The breaks the memo put into long lines. Each is held by two cursors that
// Qt moves with every edit: one before the break, one after it that stays put
// when text is typed at its place. The break is still the memo's own while
// exactly one paragraph end lies between them; deleting it, or text across
// it, brings them together for good.
class MemoBreaks : public QObject {
public:
    explicit MemoBreaks(QPlainTextEdit* memo) : QObject(memo) { setObjectName(Name); }
    static constexpr const char* Name = "MemoBreaks";

    void Clear() { breaks_.clear(); }

    void Add(QTextDocument* document, int position) {
        QTextCursor before(document);
        before.setPosition(position);
        QTextCursor after(document);
        after.setPosition(position + 1);
        after.setKeepPositionOnInsert(true);
        breaks_.emplace_back(before, after);
    }

    // The positions of the breaks that are still the memo's own, in order.
    std::vector<int> Positions() const {
        std::vector<int> positions;
        for (const auto& [before, after] : breaks_) {
            if (after.position() == before.position() + 1 && before.atBlockEnd() && !before.atEnd())
                positions.push_back(before.position());
        }
        std::sort(positions.begin(), positions.end());
        return positions;
    }

private:
    std::vector<std::pair<QTextCursor, QTextCursor>> breaks_;
};

MemoBreaks* BreaksOf(const QPlainTextEdit* memo) {
    // Without a meta-object of its own it is found by name.
    return dynamic_cast<MemoBreaks*>(
        memo->findChild<QObject*>(MemoBreaks::Name, Qt::FindDirectChildrenOnly));
}

// Where a piece of a long line ends: after the last blank of its last
// quarter, or else at the length, never between the halves of a surrogate
// pair.
qsizetype PieceEnd(const QString& text, qsizetype from, qsizetype lineEnd) {
    const qsizetype limit = from + MemoPieceLength;
    if (lineEnd <= limit) return lineEnd;
    for (qsizetype i = limit; i > limit - MemoPieceLength / 4; --i)
        if (text.at(i - 1) == ' ') return i;
    return text.at(limit - 1).isHighSurrogate() ? limit - 1 : limit;
}

} // namespace

void SetMemoText(QPlainTextEdit* memo, const QString& text) {
    MemoBreaks* breaks = BreaksOf(memo);
    if (!breaks) breaks = new MemoBreaks(memo);
    breaks->Clear();
    // Short lines, the usual case, go in as they are.
    bool longLine = false;
    for (qsizetype start = 0; start <= text.size() && !longLine;) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0) end = text.size();
        longLine = end - start > MemoPieceLength;
        start = end + 1;
    }
    if (!longLine) {
        memo->setPlainText(text);
        return;
    }
    QString pieced;
    pieced.reserve(text.size() + text.size() / MemoPieceLength + 1);
    std::vector<int> added;
    for (qsizetype start = 0; start <= text.size();) {
        qsizetype lineEnd = text.indexOf('\n', start);
        if (lineEnd < 0) lineEnd = text.size();
        for (qsizetype from = start;;) {
            const qsizetype end = PieceEnd(text, from, lineEnd);
            pieced += QStringView(text).mid(from, end - from);
            if (end == lineEnd) break;
            added.push_back(static_cast<int>(pieced.size()));
            pieced += '\n';
            from = end;
        }
        if (lineEnd < text.size()) pieced += '\n';
        start = lineEnd + 1;
    }
    memo->setPlainText(pieced);
    // Inside an edit block a cursor put in place does not lay out its
    // paragraph to find its column, which would lay out the whole text.
    QTextCursor editing(memo->document());
    editing.beginEditBlock();
    for (const int position : added)
        breaks->Add(memo->document(), position);
    editing.endEditBlock();
}

QString MemoText(const QPlainTextEdit* memo) {
    const MemoBreaks* breaks = BreaksOf(memo);
    QString text = memo->document()->toRawText();
    if (breaks) {
        const std::vector<int> positions = breaks->Positions();
        if (!positions.empty()) {
            QString joined;
            joined.reserve(text.size());
            qsizetype from = 0;
            for (const int position : positions) {
                joined += QStringView(text).mid(from, position - from);
                from = position + 1;
            }
            joined += QStringView(text).mid(from);
            text = std::move(joined);
        }
    }
    text.replace(QChar::ParagraphSeparator, '\n');
    text.replace(QChar::LineSeparator, '\n');
    return text;
}

} // namespace wm
