// Undo, redo, the history of the selected kind and the shopping list: the
// buttons over the right column's title, their keys, and what the window
// shows after a step.
#include "app/ui/MainForm.h"
#include "kinds/ui/DetailsPanel.h"
#include "kinds/ui/HistoryDialog.h"
#include "stock/shopping.h"
#include "stock/ui/ShoppingDialog.h"
#include "store/journal.h"
#include "store/tagged.h"
#include "widgets/Controls.h"
#include "widgets/KindListBox.h"

#include <QStyle>
#include <QToolButton>

namespace wm {
namespace {

constexpr int StepButtonSize = 21;

QToolButton* StepButton(QWidget* window, const char* name, QStyle::StandardPixmap picture) {
    QToolButton* button = Make<QToolButton>(window, name, 0, 0, StepButtonSize, StepButtonSize);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIconSize(QSize(14, 14));
    button->setIcon(window->style()->standardIcon(picture));
    return button;
}

// The hint, kept where ApplyHints finds it, and the name a screen reader reads.
void SetHint(QToolButton* button, const QString& hint, bool shown) {
    button->setProperty("hint", hint);
    button->setToolTip(shown ? hint : QString());
    button->setAccessibleName(hint);
}

} // namespace

void TMainF::BuildStepButtons() {
    CofnijSB = StepButton(this, "CofnijSB", QStyle::SP_ArrowBack);
    PonowSB = StepButton(this, "PonowSB", QStyle::SP_ArrowForward);
    HistoriaSB = StepButton(this, "HistoriaSB", QStyle::SP_FileDialogDetailedView);
    DoKupieniaSB = StepButton(this, "DoKupieniaSB", QStyle::SP_FileDialogListView);
    EksportCsvSB = StepButton(this, "EksportCsvSB", QStyle::SP_DialogSaveButton);
    ImportCsvSB = StepButton(this, "ImportCsvSB", QStyle::SP_DialogOpenButton);
    ShowSteps();
}

void TMainF::PlaceStepButtons(const Bounds& rightTop) {
    // Inside the title's frame (5, 8, W - 10, 25 in each panel), at its right
    // end, clear of the centred caption at every width the panels take.
    const int top = rightTop.top + 10;
    int left = rightTop.left + rightTop.width - 8 - StepButtonSize;
    for (QToolButton* button : {HistoriaSB, PonowSB, CofnijSB}) {
        button->setGeometry(left, top, StepButtonSize, StepButtonSize);
        button->raise();
        left -= StepButtonSize + 1;
    }
    // A fourth at the right end would meet the caption at the least width.
    // The shopping list's button stands at the left end instead, the CSV
    // export's and import's beside it.
    left = rightTop.left + 8;
    for (QToolButton* button : {DoKupieniaSB, EksportCsvSB, ImportCsvSB}) {
        button->setGeometry(left, top, StepButtonSize, StepButtonSize);
        button->raise();
        left += StepButtonSize + 1;
    }
}

void TMainF::ShowSteps() {
    const StockChanges& changes = document_.Changes();
    const bool hints = document_.Options().ShowHints;
    CofnijSB->setEnabled(changes.CanUndo());
    PonowSB->setEnabled(changes.CanRedo());
    SetHint(CofnijSB, changes.CanUndo() ? "Cofnij: " + changes.UndoTitle() : "Cofnij", hints);
    SetHint(PonowSB, changes.CanRedo() ? "Ponów: " + changes.RedoTitle() : "Ponów", hints);
    SetHint(HistoriaSB, "Historia zaznaczonego elementu", hints);
    SetHint(DoKupieniaSB, "Do kupienia: elementy poniżej swojego minimum", hints);
    SetHint(EksportCsvSB, "Eksport do CSV", hints);
    SetHint(ImportCsvSB, "Import z CSV", hints);
}

void TMainF::CofnijSBClick() {
    TakeStep(true);
}

void TMainF::PonowSBClick() {
    TakeStep(false);
}

void TMainF::TakeStep(bool back) {
    StockChanges& changes = document_.Changes();
    if (back ? !changes.CanUndo() : !changes.CanRedo()) return;
    const StockStep& step = back ? changes.UndoSteps().back() : changes.RedoSteps().front();
    // Undone, the first edit leaves its kind where it was before the step;
    // redone, the last leaves its kind where the step left it.
    const LineEdit& edit = back ? step.edits.front() : step.edits.back();
    const LineEdit::Kind gone = back ? LineEdit::Insert : LineEdit::Remove;
    const std::optional<size_t> touched =
        edit.kind == gone ? std::nullopt : std::optional<size_t>(edit.index);
    const uint64_t names = document_.Stock().lineList().namesVersion();
    if (back)
        document_.Undo();
    else
        document_.Redo();
    ShowStepDone(names, touched);
}

void TMainF::ShowStepDone(uint64_t namesBefore, std::optional<size_t> touched) {
    Catalogue& stock = document_.Stock();
    // A list narrowed by a search keeps its selection; the whole list shows
    // the kind the step touched.
    bool wholeList = static_cast<size_t>(CzesciLB->Count()) == stock.size();
    if (stock.lineList().namesVersion() != namesBefore) {
        RefreshKindList();
        wholeList = true;
    }
    if (touched && wholeList && *touched < stock.size())
        CzesciLB->SetItemIndex(static_cast<int>(stock.Ranks()[*touched]));
    ShowKindInfo();
}

void TMainF::HistoriaSBClick() {
    // The journal holds what was saved; memory what was not yet.
    std::vector<HistoryEntry> entries = ReadJournal(document_.JournalFile());
    const std::vector<HistoryEntry>& unsaved = document_.Changes().Unsaved();
    entries.insert(entries.end(), unsaved.begin(), unsaved.end());
    const std::optional<SelectedKind> selected = FindSelectedKind(*CzesciLB, document_.Stock());
    THistoriaF history(std::move(entries),
                       selected ? std::string(TagValue(document_.Stock()[selected->index], 'n'))
                                : std::string(),
                       this);
    history.exec();
}

void TMainF::DoKupieniaSBClick() {
    TDoKupieniaF shopping(ShoppingList(document_.Stock()), this);
    shopping.exec();
}

} // namespace wm
