#pragma once
#include "app/stockdocument.h"
#include "layout/layout.h"
#include "widgets/Boxes.h"
#include "widgets/Panel.h"
#include "widgets/Platform.h"

#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>

class QToolButton;

namespace wm {

class ButtonBar;
class DetailsPanel;
class EditListPanel;
class KindEditorPanel;
class KindListBox;
class SearchBar;
class SingleChangePanel;
class TOProgramieF;
class TOpcjeF;

// The main window: the kind list and the panels of each subsystem, which it
// builds, lays out and switches between. The stock, its file and its
// settings are its document's; the window shows them and asks it to load and
// save.
class TMainF : public QWidget, public KindView {
    Q_OBJECT
public:
    // Builds the window and runs FormCreate. programDir is the folder of the
    // executable; stockFile is this run's stock file (app/stocklocation.h),
    // by default the one in programDir.
    TMainF(Catalogue& stockLines, const QString& programDir, const QString& stockFile = {},
           QWidget* parent = nullptr);
    ~TMainF() override;

    // Shows the window centred on the screen.
    void ShowCentred();
    // The dialogs that the button bar opens; either may be missing.
    void SetDialogs(TOProgramieF* about, TOpcjeF* options);

    // The stock this window shows, with its file and settings; the details
    // show the totals of the stock as it is, stock changes included.
    StockDocument& Document() { return document_; }
    const StockDocument& Document() const { return document_; }
    // The answer of the last question of Confirm: 6 yes, 7 no, 0 not asked.
    int32_t LastAnswer = 0;

    // Asks whether to save unsaved changes before the window closes, whatever
    // AskConfirm holds, and saves on Yes; true when the window may close.
    bool MayClose();
    // The session is ending: with unsaved changes, asks as closing does if
    // mayAsk (the session manager's leave to ask) allows; where it does not,
    // nothing is written. False when the user keeps the session.
    bool SessionEnding(const std::function<bool()>& mayAsk);

    void RefreshKindList() override;
    void ShowKindInfo() override;
    // Places the list and the panels from the window's size and Proportion.
    void ApplyLayout();
    // Shows or hides every control's hint as ShowHints says.
    void ApplyHints();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Life cycle (MainForm.cpp).
    void FormCreate();
    void FormClose();
    void LoadOrCreateStockFile();
    // The stored client size, fitted to the screen's available area.
    void ApplyStoredSize();
    // The available area of the window's screen; empty without a screen.
    Bounds ScreenArea() const;
    // What the window's frame adds to its client size.
    Extent FrameExtent() const;
    // Building (MainFormBuild.cpp).
    void BuildControls();
    void ConnectHandlers();
    // Layout and the right column's views (MainViews.cpp).
    void FormResize();
    void PlaceDetailsPanel();
    struct View;
    static View DetailsView();
    void ShowView(const View& view);
    void EdytujStanySBClick();
    void EdytujPojStanSBClick();
    void PokazRodzajeSBClick();
    void StanyOKClick();
    // Ctrl+F: the search field, its text selected.
    void GoToSearchField();
    // Undo, redo and the history (UndoHistory.cpp).
    void BuildStepButtons();
    void PlaceStepButtons(const Bounds& rightTop);
    void ShowSteps();
    void CofnijSBClick();
    void PonowSBClick();
    // Undoes the last step (back) or redoes the next.
    void TakeStep(bool back);
    // Shows the stock after an undo or redo as the step itself left it shown:
    // the list anew when names changed, the kind the step touched selected.
    void ShowStepDone(uint64_t namesBefore, std::optional<size_t> touched);
    void HistoriaSBClick();
    void DoKupieniaSBClick();
    // The whole stock to and from CSV (StockCsv.cpp). Their buttons are off
    // while the edit list is shown: its title has its boards field there.
    void FollowEditListWithCsvButtons();
    void EksportCsvSBClick();
    void ImportCsvSBClick();
    // Saving and reloading (SaveReload.cpp).
    void ZapiszSBClick();
    // The save of ZapiszSB with the window's client size; false when the user
    // chose not to replace a file another program has changed.
    bool SaveChanges();
    void PrzeladujListeSBClick();
    // The dialogs (MainFormBuild.cpp).
    void OpcjeSBClick();
    void OProgramieSBClick();
    // Sets LastAnswer to 0, asks while AskConfirm is set, and tells whether to go on.
    bool Confirm(const QString& text, const QString& title) { return boxes_.Confirm(text, title); }
    // Runs a handler of this window; an error escaping it is reported.
    template <class F> void Run(F&& handler) { Guarded(this, std::forward<F>(handler)); }

    StockDocument document_;
    Boxes boxes_{this, document_.Options(), LastAnswer};
    TOProgramieF* OProgramieF = nullptr;
    TOpcjeF* OpcjeF = nullptr;

    // Created in the focus order: list, kind editor, button bar, edit list,
    // search bar, details, single-kind stock change.
    KindListBox* CzesciLB = nullptr;
    KindEditorPanel* RodzajP = nullptr;
    ButtonBar* GlownyP = nullptr;
    EditListPanel* EdytujStanyP = nullptr;
    SearchBar* SzukajP = nullptr;
    DetailsPanel* OpisP = nullptr;
    SingleChangePanel* EdytujPojStanP = nullptr;
    // Over the right end of the title of the right column's top panel.
    QToolButton* CofnijSB = nullptr;
    QToolButton* PonowSB = nullptr;
    QToolButton* HistoriaSB = nullptr;
    QToolButton* DoKupieniaSB = nullptr;
    // Beside it, at the left end: the whole stock to and from CSV.
    QToolButton* EksportCsvSB = nullptr;
    QToolButton* ImportCsvSB = nullptr;
};

} // namespace wm
