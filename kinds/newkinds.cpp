/*
 * Takes the memo lines that the analysis marked as naming no kind and makes kind lines of them.
 * Marked lines become proposals, the edited rows are checked against the stock and against each
 * other, and the lines that result are appended in one change step, while changed names go back
 * into the memo. Rows and proposals belong together by position, and a proposal remembers its
 * line's index, so neither the order of the rows nor the memo's line count may change in between.
 */
#include "kinds/newkinds.h"

#include "catalogue/stockchanges.h"
#include "kinds/kindeditor.h"
#include "store/codepage.h"
#include "store/numbers.h"
#include "store/orderprice.h"
#include "store/stocklines.h"
#include "store/tagged.h"

#include <algorithm>
#include <array>

namespace wm {
namespace {

// The analysis writes its codes in front of a line, one after another.
bool MarkedUnknown(const QString& line) {
    static const std::array<QString, 4> codes = {"<L>", "<N>", "<B>", "<I>"};
    qsizetype at = 0;
    for (;;) {
        // Past the end this view is empty and matches no code, which ends the loop. In
        // <N><L><n|X|n> the first code is stepped over and the second found; a <L> after the first
        // tag is not seen.
        const QStringView code = QStringView(line).mid(at, 3);
        if (code == codes[0]) return true;
        if (std::find(codes.begin(), codes.end(), code) == codes.end()) return false;
        at += 3;
    }
}

// Where the tag's value stands, its markers of either letter case as the
// analysis reads the name; an empty span at -1 when the line has no such tag.
struct Span {
    qsizetype start = -1;
    qsizetype size = 0;
};

Span TagSpan(const QString& line, char key) {
    const QString open = QString("<%1|").arg(QChar(key));
    const QString close = QString("|%1>").arg(QChar(key));
    const qsizetype start = line.indexOf(open, 0, Qt::CaseInsensitive);
    const qsizetype end = line.indexOf(close, 0, Qt::CaseInsensitive);
    // In <n|BC547|n> the opening stands at 0 and the closing at 8, so the value starts at 3 and
    // has 5 characters. In <n|n> the two share a bar: the closing at 2 lies before 3, and the tag
    // counts as absent. A missing closing, at -1, fails the same test.
    if (start < 0 || end < start + open.size()) return {};
    return {start + open.size(), end - start - open.size()};
}

QString TagOf(const QString& line, char key) {
    const Span span = TagSpan(line, key);
    return span.start < 0 ? QString() : line.mid(span.start, span.size).trimmed();
}

// Why the row cannot become a kind line, or the empty text and its line.
// made holds the lines of the rows before it that passed, madeRows their rows.
QString Refusal(const LineList& stock, const LineList& made, const std::vector<size_t>& madeRows,
                const NewKindRow& row, std::string& line) {
    const EditorValue name = EditorText("Nazwa", row.name);
    if (name.stored.empty()) return "Nie wpisano nazwy elementu!";
    if (!name.refusal.isEmpty()) return name.refusal;
    if (NameOfAnotherKind(stock, row.name))
        return "Element o takiej nazwie istnieje już na liscie!";
    // An index into made is not a row number: if rows 0 and 2 passed, a repeat of row 2's name is
    // found at 1, and madeRows turns that into row 2, shown as 3.
    const int twice = FindKindIndex(made, name.stored);
    if (twice >= 0)
        return QString("Taka nazwa jest już w wierszu %1!")
            .arg(madeRows[static_cast<size_t>(twice)] + 1);
    const EditorValue synonyms = EditorText("Synonimy", row.synonyms);
    const EditorValue description = EditorDescription(row.description);
    const EditorValue location = EditorText("Lokalizacja", row.location);
    for (const EditorValue* value : {&synonyms, &description, &location})
        if (!value->refusal.isEmpty()) return value->refusal;
    // An empty price field becomes "0" on the way and is no refusal.
    const std::optional<std::string> price = StoredPrice(NormalisePrice(row.price));
    if (!price) return "Cena nie jest liczbą!";
    // Written only after every check has passed, so a refused row leaves the caller's line
    // untouched.
    line = KindLine(name.stored, "0", "0", synonyms.stored, description.stored, *price,
                    {location.stored, {}, {}});
    return {};
}

} // namespace

std::vector<NewKindProposal> NewKindProposals(const QStringList& memoLines) {
    std::vector<NewKindProposal> proposals;
    for (qsizetype k = 0; k < memoLines.size(); ++k) {
        const QString& line = memoLines[k];
        if (!MarkedUnknown(line)) continue;
        NewKindProposal proposal{static_cast<size_t>(k), TagOf(line, 'n'), TagOf(line, 's'),
                                 TagOf(line, 'o'), std::nullopt};
        const QString price = TagOf(line, 'c');
        // A price that does not read leaves netto unset, as a missing one does; the line is still
        // proposed.
        if (!price.isEmpty()) proposal.netto = TryReadFrac(FromUnicode(price));
        proposals.push_back(std::move(proposal));
    }
    return proposals;
}

QString ProposedPrice(const NewKindProposal& proposal, bool gross) {
    if (!proposal.netto) return {};
    return ToUnicode(WriteFrac(KindPriceOf(*proposal.netto, gross)));
}

NewKindLines NewKindLinesOf(const LineList& stock, const std::vector<NewKindRow>& rows) {
    NewKindLines result;
    // The rows' names so far, found as FindKindIndex finds the stock's.
    LineList made;
    std::vector<size_t> madeRows;
    for (size_t k = 0; k < rows.size(); ++k) {
        if (!rows[k].create) continue;
        std::string line;
        QString refusal = Refusal(stock, made, madeRows, rows[k], line);
        if (!refusal.isEmpty()) {
            result.refusals.push_back({k, std::move(refusal)});
            continue;
        }
        // Only rows that passed are kept for the comparison, so a repeat of a refused row's name
        // is not reported until that row passes. This comes before the move below, which gives the
        // line's text away.
        made.append(line);
        madeRows.push_back(k);
        result.lines.push_back(std::move(line));
    }
    if (!result.refusals.empty()) result.lines.clear();
    return result;
}

QString RefusalsText(const std::vector<NewKindRow>& rows,
                     const std::vector<NewKindRefusal>& refusals) {
    QStringList text;
    // The name and the reason are filled in by one call: in two, a name containing %3 would have
    // the reason put inside it.
    for (const NewKindRefusal& refusal : refusals)
        text << QString("Wiersz %1 („%2”): %3")
                    .arg(refusal.row + 1)
                    .arg(rows[refusal.row].name.trimmed(), refusal.reason);
    return text.join('\n');
}

QStringList NamedAfterNewKinds(QStringList memoLines, const std::vector<NewKindProposal>& proposals,
                               const std::vector<NewKindRow>& rows) {
    for (size_t k = 0; k < proposals.size() && k < rows.size(); ++k) {
        const QString name = rows[k].name.trimmed();
        // The comparison minds letter case, so a change from bc547 to BC547 is written back too.
        if (!rows[k].create || name == proposals[k].name) continue;
        QString& line = memoLines[static_cast<qsizetype>(proposals[k].line)];
        const Span span = TagSpan(line, 'n');
        // An empty tag still has a place and takes the name; a line without the tag stays as it
        // was.
        if (span.start >= 0) line.replace(span.start, span.size, name);
    }
    return memoLines;
}

// Names are not checked again here, so the lines should come from NewKindLinesOf run on the stock
// as it now stands.
void AddNewKinds(ChangeStep& step, const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        step.Append(line);
}

} // namespace wm
