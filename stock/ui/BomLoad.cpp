/*
 * Fills the edit-list memo from a parts list or a shop order and tells the user what became of the
 * rows. LoadBom reads the file's lines itself, while LoadOrder is given an order already read and
 * a rate, which for a foreign currency AskOrderRate gets from the user beforehand. Both look for a
 * reading problem first and return with an error box, so the memo is replaced only after a list
 * was read. The helpers above them build the Polish texts for those boxes.
 */
#include "stock/ui/BomLoad.h"

#include "catalogue/catalogue.h"
#include "stock/bom.h"
#include "stock/editlist_text.h"
#include "stock/order.h"
#include "store/numbers.h"
#include "store/stockfile.h"
#include "widgets/Boxes.h"
#include "widgets/Memo.h"
#include "widgets/Platform.h"

#include <QFileInfo>
#include <QPlainTextEdit>
#include <cmath>

namespace wm {
namespace {

// "A, B lub C"
QString Alternatives(const QStringList& names) {
    // Reads as a choice from two names up; the list must not be empty, since last() needs an
    // element.
    return names.first(names.size() - 1).join(", ") + " lub " + names.last();
}

QString Missing(const BomList& bom) {
    // The text continues the sentence LoadBom begins, so it starts in lower case and carries no
    // full stop.
    switch (bom.problem) {
    case BomProblem::NoNameColumn:
        return "brak wiersza nagłówka z kolumną nazwy części (" +
               Alternatives(BomNameColumns() + BomNameFallbackColumns()) + ")";
    case BomProblem::NoCountColumn:
        return "nagłówek nie ma kolumny z ilością (" + Alternatives(BomCountColumns()) +
               ") ani kolumny z oznaczeniami elementów (" + Alternatives(BomReferenceColumns()) +
               ")";
    case BomProblem::UnclosedQuote:
        return QString("cudzysłów otwarty w wierszu %1 nie został zamknięty").arg(bom.problemLine);
    // A list without rows takes the closing text; None does not come here from LoadBom, which asks
    // for a reason only after a problem.
    case BomProblem::NoRows:
    case BomProblem::None:
        break;
    }
    return "pod nagłówkiem nie ma żadnego wiersza z częściami";
}

QString Summary(const BomList& bom, const QString& path) {
    // With notFitted 3 and unnamed 0 the box says 3 rows were skipped and adds the DNP line, but
    // no line for missing names.
    QString text =
        "Wczytano listę części z pliku „" + QFileInfo(path).fileName() + "”." +
        "\nWiersze zamienione na linie listy edycji: " + QString::number(bom.lines.size()) +
        "\nWiersze pominięte: " + QString::number(bom.notFitted + bom.unnamed);
    if (bom.notFitted > 0)
        text += "\n – oznaczone jako niemontowane (DNP): " + QString::number(bom.notFitted);
    if (bom.unnamed > 0) text += "\n – bez nazwy części: " + QString::number(bom.unnamed);
    return text;
}

QString OrderSummary(const Order& order, const std::vector<RowMatch>& matches,
                     const QString& path) {
    // Indexed by the rule's number: 0 counts rows that matched nothing, 1 to 3 follow the order of
    // rules below. A further rule needs a larger array, its own text and a higher loop bound.
    // Counts of 2, 5, 3 and 0 give 10 rows, 8 matched, two rule lines and 2 unknown.
    int byRule[4] = {};
    for (const RowMatch& match : matches)
        ++byRule[static_cast<int>(match.rule)];
    const int matched = static_cast<int>(matches.size()) - byRule[0];
    QString text = "Wczytano zamówienie" +
                   (order.shop.isEmpty() ? QString() : " ze sklepu " + order.shop) + " z pliku „" +
                   QFileInfo(path).fileName() + "”." +
                   "\nWiersze zamówienia: " + QString::number(matches.size()) +
                   "\nDopasowane do rodzajów z magazynu: " + QString::number(matched);
    const QString rules[] = {
        {}, " – po kodzie sklepu: ", " – po numerze producenta: ", " – po opisie: "};
    for (int rule = 1; rule < 4; ++rule)
        if (byRule[rule] > 0) text += "\n" + rules[rule] + QString::number(byRule[rule]);
    text += "\nNieznane (oznaczone <L> przy analizie): " + QString::number(byRule[0]);
    if (order.unnamed + order.uncounted > 0)
        text += "\nWiersze pominięte (bez nazwy części lub bez ilości): " +
                QString::number(order.unnamed + order.uncounted);
    return text;
}

} // namespace

std::optional<std::string> AskOrderRate(QWidget* owner, const Boxes& boxes, const Order& order,
                                        const std::string& lastRate) {
    const QString currency = CurrencyName(order.currency);
    QString text = "Zamówienie jest w " + currency + ". Kurs: ile złotych za 1 " + currency + "?";
    QString typed = QString::fromStdString(lastRate);
    for (;;) {
        const std::optional<QString> answer =
            CurrentPlatform().InputBox(owner, text, "Kurs waluty", typed);
        if (!answer) return std::nullopt;
        // A point is taken for the stock's decimal comma.
        std::string rate = answer->trimmed().replace('.', ',').toStdString();
        // Zero, negative and infinite values are refused although they read as numbers. A typed
        // "4.25" is tested and returned as "4,25", as text, so the caller can keep it as well as
        // read it.
        if (const std::optional<double> value = TryReadFrac(rate);
            value && std::isfinite(*value) && *value > 0)
            return rate;
        boxes.ErrorMsg("Kurs „" + answer->trimmed() + "” nie jest liczbą większą od zera.");
        // The refused text is offered again as it was typed, so it can be corrected.
        typed = *answer;
    }
}

void LoadOrder(QPlainTextEdit* memo, const Boxes& boxes, const QString& path, const Order& order,
               const Catalogue& stock, double rate) {
    if (order.problem != OrderProblem::None) {
        boxes.ErrorMsg("Nie można wczytać zamówienia z pliku „" + ShownPath(path) + "”: " +
                       (order.problem == OrderProblem::UnclosedQuote
                            ? QString("cudzysłów otwarty w wierszu %1 nie został zamknięty")
                                  .arg(order.problemLine)
                            : QString("pod nagłówkiem nie ma żadnego wiersza z częściami")) +
                       ".\nLista edycji nie została zmieniona.");
        return;
    }
    // The same matches feed the edit lines and the summary, so the counts shown belong to the
    // lines in the memo.
    const std::vector<RowMatch> matches = MatchOrder(order, stock);
    SetMemoText(memo, JoinMemoText(OrderEditLines(order, matches, stock, rate)));
    boxes.InfoMsg(OrderSummary(order, matches, path), "Wczytywanie zamówienia");
}

void LoadBom(QPlainTextEdit* memo, const Boxes& boxes, const QString& path,
             const QStringList& fileLines) {
    const BomList bom = ReadBom(fileLines);
    // Checked before the memo is touched, which keeps the message's closing words, that the list
    // was not changed, true.
    if (bom.problem != BomProblem::None) {
        boxes.ErrorMsg("Nie można wczytać listy części z pliku „" + ShownPath(path) +
                       "”: " + Missing(bom) + ".\nLista edycji nie została zmieniona.");
        return;
    }
    SetMemoText(memo, JoinMemoText(bom.lines));
    boxes.InfoMsg(Summary(bom, path), "Wczytywanie listy");
}

} // namespace wm
