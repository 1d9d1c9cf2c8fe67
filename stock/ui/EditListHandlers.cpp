#include "app/ui/KindListBox.h"
#include "app/ui/MainForm.h"
#include "stock/bom.h"
#include "stock/editlist.h"
#include "stock/editlist_text.h"
#include "stock/ui/BomLoad.h"
#include "store/codepage.h"
#include "store/stockfile.h"
#include "widgets/Memo.h"

#include <QPlainTextEdit>

namespace wm {
namespace {

const QString ProblemsText =
    "Wystąpiły problemy podczas analizy listy elementów. Linie o błednej składni zostały "
    "usunięte. Poniższe kody zostały dodane do linii w których występują błedy: \n \n <L> - "
    "element nie występuje na liscie magazynowej \n <N> - nazwa elementu nie jest jednoznaczna "
    "(występuje wiecej takich elementów) \n <I> - ilosc elementów nie jest liczbą";
const QString ShortageLine = " \n <B> - brak wystarczajacej ilosci elementów w magazynie";
const QString ProblemsTitle = "Problemy z Lista";
const QString FoundText = "Analiza listy elementów została zakończona pomyslnie. Wszystkie "
                          "rodzaje elementów zostały odnalezione.";
// The first is selected when the dialog opens.
const QList<FileFilter> EditListFilters = {
    {"txt", "*.txt"}, {"Lista części CSV", "*.csv"}, {"Wszystkie pliki", "*"}};

// The memo's lines for the logic, written back when the work is done, also
// when an error ends it, so the memo shows every code written so far.
class MemoLines {
public:
    explicit MemoLines(QPlainTextEdit* memo)
        : memo_(memo), typed_(SplitMemoText(MemoText(memo))), lines(EncodeEditLines(typed_)) {}
    ~MemoLines() {
        const QString text = JoinMemoText(DecodeEditLines(lines, typed_));
        // Untouched, the memo keeps its cursor and undo history.
        if (text != MemoText(memo_)) SetMemoText(memo_, text);
    }
    MemoLines(const MemoLines&) = delete;
    MemoLines& operator=(const MemoLines&) = delete;

private:
    QPlainTextEdit* memo_;
    QStringList typed_;

public:
    // Made from typed_, so declared after it.
    std::vector<std::string> lines;
};

} // namespace

void TMainF::StanAnalizujListeSBClick() {
    Verdict verdict;
    {
        MemoLines memo(StanIloscM);
        verdict = AnalyseEditList(memo.lines, StockLines);
    }
    if (verdict == VerdictErrors)
        ErrorMsg(ProblemsText, ProblemsTitle);
    else if (verdict == VerdictShortage)
        InfoMsg(FoundText + " Niektórych elementów nie ma w magazynie w żądanej ilosci, zostały "
                            "one oznaczone kodem <B>",
                "Analiza Zakończona");
    else
        InfoMsg(FoundText, "Analiza Zakończona");
}

void TMainF::StanDodajListaSBClick() {
    Verdict verdict;
    {
        MemoLines memo(StanIloscM);
        verdict = AnalyseEditList(memo.lines, StockLines, EditListUse::Add);
        if (verdict != VerdictErrors) AddEditList(memo.lines, StockLines);
    }
    if (verdict == VerdictErrors) {
        ErrorMsg(ProblemsText, ProblemsTitle);
        return;
    }
    ShowKindInfo();
    InfoMsg("Towary z listy zostały pomyslnie dodane do magazynu", "Dodawanie");
}

void TMainF::StanZabierzListaSBClick() {
    Verdict verdict;
    {
        MemoLines memo(StanIloscM);
        verdict = AnalyseEditList(memo.lines, StockLines, EditListUse::Take);
    }
    if (verdict == VerdictErrors) {
        ErrorMsg(ProblemsText + ShortageLine, ProblemsTitle);
        return;
    }
    if (verdict == VerdictShortage &&
        !Confirm(FoundText + " Niektórych elementów nie ma w magazynie w żądanej ilosci. Czy "
                             "chcesz je pominąc?",
                 "Brak Elementów"))
        return;
    {
        MemoLines memo(StanIloscM);
        TakeEditList(memo.lines, StockLines);
    }
    ShowKindInfo();
    InfoMsg("Towary z listy zostały pomyslnie zabrane z magazynu", "Zabieranie");
}

void TMainF::StanZPlikuSBClick() {
    const QString path = CurrentPlatform().OpenFileDialog(this, EditListFilters);
    if (path.isEmpty()) return;
    QStringList lines; // a missing file empties the memo
    if (StockFileExists(path)) {
        try {
            lines = DecodeEditListFile(ReadStockFile(path));
        } catch (...) {
            StanIloscM->clear(); // as when the memo was emptied before reading
            throw;
        }
        // A parts list replaces the memo only when it reads.
        if (IsBomFileName(path) || StartsWithBomHeader(lines)) {
            LoadBom(*this, path, lines);
            return;
        }
    }
    SetMemoText(StanIloscM, JoinMemoText(lines));
}

void TMainF::CzesciLBDblClick() {
    const int selected = CzesciLB->ItemIndex();
    // The panel's own visibility: the window itself need not be on screen.
    if (selected < 0 || !EdytujStanyP->isVisibleTo(this)) return;
    QStringList lines = SplitMemoText(MemoText(StanIloscM));
    lines.push_back(ToUnicode("<i|1|i> <n|" + CzesciLB->Item(selected) + "|n>"));
    SetMemoText(StanIloscM, JoinMemoText(lines));
}

void TMainF::StanyOknoWyczyscSBClick() {
    StanIloscM->clear();
}

} // namespace wm
