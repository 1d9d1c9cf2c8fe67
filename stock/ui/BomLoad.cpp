/*
 * Turns the outcome of reading a parts list into a memo change and one message box. ReadBom gives
 * either lines or a problem. With a problem, an error box names the cause and the memo is left
 * alone; otherwise the lines replace the memo's text and an information box counts the rows taken
 * and skipped.
 */
#include "stock/ui/BomLoad.h"

#include "stock/bom.h"
#include "stock/editlist_text.h"
#include "store/stockfile.h"
#include "widgets/Boxes.h"
#include "widgets/Memo.h"

#include <QFileInfo>
#include <QPlainTextEdit>

namespace wm {
namespace {

// "A, B lub C"
QString Alternatives(const QStringList& names) {
    // Needs at least two names: with one, nothing would stand before " lub ".
    return names.first(names.size() - 1).join(", ") + " lub " + names.last();
}

QString Missing(const BomList& bom) {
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
    case BomProblem::NoRows:
    // Listed only to complete the switch: LoadBom asks for this text only after a problem.
    case BomProblem::None:
        break;
    }
    return "pod nagłówkiem nie ma żadnego wiersza z częściami";
}

QString Summary(const BomList& bom, const QString& path) {
    QString text =
        "Wczytano listę części z pliku „" + QFileInfo(path).fileName() + "”." +
        "\nWiersze zamienione na linie listy edycji: " + QString::number(bom.lines.size()) +
        "\nWiersze pominięte: " + QString::number(bom.notFitted + bom.unnamed);
    // The total above is the sum of both reasons, say 2 not fitted and 1 unnamed giving 3; a
    // reason with no rows gets no line.
    if (bom.notFitted > 0)
        text += "\n – oznaczone jako niemontowane (DNP): " + QString::number(bom.notFitted);
    if (bom.unnamed > 0) text += "\n – bez nazwy części: " + QString::number(bom.unnamed);
    return text;
}

} // namespace

void LoadBom(QPlainTextEdit* memo, const Boxes& boxes, const QString& path,
             const QStringList& fileLines) {
    const BomList bom = ReadBom(fileLines);
    if (bom.problem != BomProblem::None) {
        boxes.ErrorMsg("Nie można wczytać listy części z pliku „" + ShownPath(path) +
                       "”: " + Missing(bom) + ".\nLista edycji nie została zmieniona.");
        return;
    }
    SetMemoText(memo, JoinMemoText(bom.lines));
    boxes.InfoMsg(Summary(bom, path), "Wczytywanie listy");
}

} // namespace wm
