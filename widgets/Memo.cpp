#include "widgets/Memo.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <optional>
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
    explicit MemoBreaks(QPlainTextEdit* memo) : QObject(memo), memo_(memo) {
        setObjectName(Name);
        memo->installEventFilter(this);
        // Whatever else changes the text replaces a text still waiting.
        connect(memo, &QPlainTextEdit::textChanged, this, [this] { pending_.reset(); });
    }
    static constexpr const char* Name = "MemoBreaks";

    // A text kept back from a hidden memo until it is shown or read.
    void Defer(const QStringList& lines) { pending_ = lines; }
    void FillDeferred() {
        if (!pending_) return;
        const QStringList lines = std::move(*pending_);
        pending_.reset();
        SetMemoLines(memo_, lines);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show) FillDeferred();
        return false;
    }

    void Clear() { breaks_.clear(); }
    bool Empty() const { return breaks_.empty(); }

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
    QPlainTextEdit* memo_;
    std::optional<QStringList> pending_;
    std::vector<std::pair<QTextCursor, QTextCursor>> breaks_;
};

MemoBreaks* BreaksOf(const QPlainTextEdit* memo) {
    // Without a meta-object of its own it is found by name.
    return dynamic_cast<MemoBreaks*>(
        memo->findChild<QObject*>(MemoBreaks::Name, Qt::FindDirectChildrenOnly));
}

MemoBreaks* MakeBreaks(QPlainTextEdit* memo) {
    MemoBreaks* breaks = BreaksOf(memo);
    return breaks ? breaks : new MemoBreaks(memo);
}

// Whether a line of the text is longer than a piece. Only the first
// MemoPieceLength + 1 characters of a line are looked at: a long line is
// known there.
bool HasLongLine(const QStringList& lines) {
    for (const QString& line : lines) {
        for (qsizetype start = 0; line.size() - start > MemoPieceLength;) {
            const qsizetype end = QStringView(line).mid(start, MemoPieceLength + 1).indexOf('\n');
            if (end < 0) return true;
            start += end + 1;
        }
    }
    return false;
}

// Where a piece of a long line ends: after the last blank of its last
// quarter, or else at the length, never between the halves of a surrogate
// pair.
qsizetype PieceEnd(QStringView text, qsizetype from, qsizetype lineEnd) {
    const qsizetype limit = from + MemoPieceLength;
    if (lineEnd <= limit) return lineEnd;
    for (qsizetype i = limit; i > limit - MemoPieceLength / 4; --i)
        if (text.at(i - 1) == ' ') return i;
    return text.at(limit - 1).isHighSurrogate() ? limit - 1 : limit;
}

// The text with each long line broken into pieces, and where the breaks
// are. The memo takes it in one piece: Qt copies each text it is given onto
// the end of its document's buffer, and a buffer grown piece by piece is
// copied and touched afresh at every growth.
QString Pieced(const QStringList& lines, std::vector<int>& added) {
    qsizetype size = 0;
    for (const QString& line : lines)
        size += line.size() + 1 + line.size() / (MemoPieceLength * 3 / 4);
    QString pieced;
    pieced.reserve(size);
    for (const QString& part : lines) {
        if (&part != &lines.front()) pieced += '\n';
        for (qsizetype start = 0; start <= part.size();) {
            qsizetype lineEnd = part.indexOf('\n', start);
            if (lineEnd < 0) lineEnd = part.size();
            for (qsizetype from = start;;) {
                const qsizetype end = PieceEnd(part, from, lineEnd);
                pieced += QStringView(part).mid(from, end - from);
                if (end == lineEnd) break;
                added.push_back(static_cast<int>(pieced.size()));
                pieced += '\n';
                from = end;
            }
            if (lineEnd < part.size()) pieced += '\n';
            start = lineEnd + 1;
        }
    }
    return pieced;
}

// A document keeps the room it once needed for its cursors, and walks all of
// it at every insertion: after the breaks of a long text, filling the same
// document again costs more than the fill itself. The memo gets a fresh,
// empty document with the same settings instead.
void RenewDocument(QPlainTextEdit* memo) {
    // The memo's own document is deleted by the memo when replaced.
    const QPointer<QTextDocument> old = memo->document();
    old->clear();
    QTextDocument* fresh = old->clone(memo);
    fresh->setDocumentLayout(new QPlainTextDocumentLayout(fresh));
    memo->setDocument(fresh);
    if (old && (old->parent() == memo || (old->parent() && old->parent()->parent() == memo)))
        delete old;
}

} // namespace

void SetMemoLines(QPlainTextEdit* memo, const QStringList& lines) {
    MemoBreaks* breaks = MakeBreaks(memo);
    if (!breaks->Empty()) {
        breaks->Clear();
        RenewDocument(memo);
    }
    // Short lines, the usual case, go in as they are.
    if (!HasLongLine(lines)) {
        memo->setPlainText(lines.size() == 1 ? lines.front() : lines.join('\n'));
        return;
    }
    std::vector<int> added;
    memo->setPlainText(Pieced(lines, added));
    // Inside an edit block a cursor put in place does not lay out its
    // paragraph to find its column, which would lay out the whole text.
    QTextCursor editing(memo->document());
    editing.beginEditBlock();
    for (const int position : added)
        breaks->Add(memo->document(), position);
    editing.endEditBlock();
}

void SetMemoText(QPlainTextEdit* memo, const QString& text) {
    SetMemoLines(memo, QStringList{text});
}

void SetMemoLinesWhenShown(QPlainTextEdit* memo, const QStringList& lines) {
    if (memo->isVisible() || !HasLongLine(lines)) {
        SetMemoLines(memo, lines);
        return;
    }
    SetMemoText(memo, QString());
    MakeBreaks(memo)->Defer(lines);
}

void SetMemoTextWhenShown(QPlainTextEdit* memo, const QString& text) {
    SetMemoLinesWhenShown(memo, QStringList{text});
}

QString MemoText(const QPlainTextEdit* memo) {
    // Read as it will be shown: the text held back goes in first.
    if (MemoBreaks* waiting = BreaksOf(memo)) waiting->FillDeferred();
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
