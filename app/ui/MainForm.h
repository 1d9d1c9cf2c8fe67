#pragma once
#include "catalogue/catalogue.h"
#include "layout/layout.h"
#include "store/settings.h"
#include "store/stockfile.h"
#include "widgets/Boxes.h"
#include "widgets/Panel.h"
#include "widgets/Platform.h"

#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>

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
// builds, lays out and switches between. It holds the settings read from the
// stock file and saves and reloads the stock.
class TMainF : public QWidget, public Settings, public KindView {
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

    // The stock with its order, search text and totals; the details show the
    // totals of the stock as it is, stock changes included.
    Catalogue& StockLines;
    // The path of the stock file that every read, write and message of this
    // run uses.
    QString StockFile;
    // Whether the last start-up or reload read the stock file, or made it
    // anew. After a failed read a save would put memory over a file whose
    // content was never read, so saving is refused until a read succeeds.
    bool StockFileRead = false;
    // The stock file as last read or saved: a save first looks whether
    // another program has changed it since.
    StockFileStamp StockStamp;
    double ProgramVersion = 0;
    QString ProgramDir;
    // The answer of the last question of Confirm: 6 yes, 7 no, 0 not asked.
    int32_t LastAnswer = 0;

    // Whether StockLines has changed since it was last read or saved; any
    // change counts, even one undone by hand.
    bool StockChanged() const { return StockLines.version() != savedVersion_; }
    // Whether the settings dialog's choices differ from those last read or
    // saved. The window's size, saved with them, does not count: asking on
    // every resize would be noise.
    bool SettingsChanged() const { return !SameChoices(*this, savedSettings_); }
    // What a save would write and the file does not hold yet.
    bool UnsavedChanges() const { return StockChanged() || SettingsChanged(); }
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
    void ApplySettingsLine();
    // The stored client size, fitted to the screen's available area.
    void ApplyStoredSize();
    // The available area of the window's screen; empty without a screen.
    Bounds ScreenArea() const;
    // What the window's frame adds to its client size.
    Extent FrameExtent() const;
    void MarkSaved() {
        savedVersion_ = StockLines.version();
        savedSettings_ = *this;
    }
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
    // Saving and reloading (SaveReload.cpp).
    void ZapiszSBClick();
    // The save of ZapiszSB; false when the user chose not to replace a file
    // another program has changed, and nothing was written.
    bool SaveChanges();
    void PrzeladujListeSBClick();
    // The dialogs (MainFormBuild.cpp).
    void OpcjeSBClick();
    void OProgramieSBClick();
    // Sets LastAnswer to 0, asks while AskConfirm is set, and tells whether to go on.
    bool Confirm(const QString& text, const QString& title) { return boxes_.Confirm(text, title); }
    // Runs a handler of this window; an error escaping it is reported.
    template <class F> void Run(F&& handler) { Guarded(this, std::forward<F>(handler)); }

    Boxes boxes_{this, *this, LastAnswer};
    uint64_t savedVersion_ = 0;
    Settings savedSettings_;
    // The changes the user chose not to save at the end of the session: the
    // windows' closing that follows does not ask about them again.
    struct Discarded {
        uint64_t version;
        Settings settings;
    };
    std::optional<Discarded> discarded_;
    bool ChangesDiscarded() const {
        return discarded_ && discarded_->version == StockLines.version() &&
               SameChoices(discarded_->settings, *this);
    }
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
};

} // namespace wm
