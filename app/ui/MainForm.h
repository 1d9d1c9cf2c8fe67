#pragma once
#include "catalogue/catalogue.h"
#include "store/mainstate.h"
#include "store/stockfile.h"
#include "widgets/Boxes.h"
#include "widgets/Platform.h"

#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace wm {

class KindListBox;
class TOProgramieF;
class TOpcjeF;

// The main window. Its handlers live beside the logic of their subsystem
// (kinds/ui, stock/ui, search/ui, ...); this class only ties them together.
class TMainF : public QWidget, public MainState {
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

    // The stock with its order, search text and totals; the totals the
    // details show are the catalogue's as the last RefreshKindList left them.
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
    TOProgramieF* OProgramieF = nullptr;
    TOpcjeF* OpcjeF = nullptr;

    // Kind list.
    KindListBox* CzesciLB = nullptr;
    // Details panel.
    QFrame* OpisP = nullptr;
    QFrame* Bevel1 = nullptr;
    QLabel* Label6 = nullptr;
    QPlainTextEdit* InfoM = nullptr;
    // Search bar.
    QFrame* SzukajP = nullptr;
    QLineEdit* SzukajE = nullptr;
    QToolButton* SzukajSB = nullptr;
    // Main button bar.
    QFrame* GlownyP = nullptr;
    QToolButton* OProgramieSB = nullptr;
    QToolButton* OpcjeSB = nullptr;
    QToolButton* PrzeladujListeSB = nullptr;
    QToolButton* EdytujPojStanSB = nullptr;
    QToolButton* EdytujStanySB = nullptr;
    QToolButton* PokazRodzajeSB = nullptr;
    QToolButton* ZapiszSB = nullptr;
    QToolButton* ZamknijSB = nullptr;
    // Kind editor.
    QFrame* RodzajP = nullptr;
    QFrame* Bevel2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* NazwaRodzajE = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* SynonimyRodzajE = nullptr;
    QLabel* Label9 = nullptr;
    QLineEdit* CenaJE = nullptr;
    QLabel* Label7 = nullptr;
    QPlainTextEdit* OpisRodzajM = nullptr;
    QToolButton* NowyRodzajSB = nullptr;
    QToolButton* UsunRodzajSB = nullptr;
    QToolButton* EdytujRodzajSB = nullptr;
    QToolButton* WyczyscPolaRadzajeSB = nullptr;
    QToolButton* RodzajOK = nullptr;
    // Single-kind stock change.
    QFrame* EdytujPojStanP = nullptr;
    QFrame* Bevel4 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* PojStanIloscE = nullptr;
    QToolButton* PojStanDodajSB = nullptr;
    QToolButton* PojStanZabierzSB = nullptr;
    QToolButton* PojStanOK = nullptr;
    // Edit list.
    QFrame* EdytujStanyP = nullptr;
    QFrame* Bevel3 = nullptr;
    QLabel* Label4 = nullptr;
    QPlainTextEdit* StanIloscM = nullptr;
    QToolButton* StanDodajListaSB = nullptr;
    QToolButton* StanZabierzListaSB = nullptr;
    QToolButton* StanAnalizujListeSB = nullptr;
    QToolButton* StanZPlikuSB = nullptr;
    QToolButton* StanuElementWstawSB = nullptr;
    QToolButton* StanyOknoWyczyscSB = nullptr;
    QToolButton* StanyOK = nullptr;

    // Life cycle (app/ui/MainForm.cpp).
    void FormCreate();
    void FormClose();
    void ZamknijSBClick();
    void LoadOrCreateStockFile();
    void ApplySettingsLine();
    void ApplyHints();
    // Whether StockLines has changed since it was last read or saved; any
    // change counts, even one undone by hand.
    bool UnsavedChanges() const { return StockLines.version() != savedVersion_; }
    void MarkSaved() { savedVersion_ = StockLines.version(); }
    // Asks whether to save unsaved changes before the window closes, whatever
    // AskConfirm holds, and saves on Yes; true when the window may close.
    bool MayClose();
    // The session is ending: with unsaved changes, asks as closing does if
    // mayAsk (the session manager's leave to ask) allows; where it does not,
    // nothing is written. False when the user keeps the session.
    bool SessionEnding(const std::function<bool()>& mayAsk);

    // Kind list and layout (app/ui).
    void RefreshKindList();
    void ApplyLayout();
    void PlaceDetailsPanel();
    void FormResize();
    void OpisPResize();
    void SzukajPResize();
    void GlownyPResize();
    void EdytujStanyPResize();
    void RodzajPResize();
    void EdytujPojStanPResize();
    void EdytujStanySBClick();
    void EdytujPojStanSBClick();
    void PokazRodzajeSBClick();
    void StanyOKClick();

    // Details and kind editor (kinds/ui).
    struct SelectedKind {
        std::string entry;
        size_t index;
    };
    // The selected entry and its kind line's index; nothing when no entry is
    // selected or (only with a hand-edited name) its line cannot be found.
    std::optional<SelectedKind> FindSelectedKind() const;
    void ShowKindInfo();
    void CzesciLBClick();
    void InfoMClick();
    void NowyRodzajSBClick();
    void EdytujRodzajSBClick();
    void UsunRodzajSBClick();
    void WyczyscPolaRadzajeSBClick();
    void CenaJEKeyPress(QChar& key);

    // Saving and reloading (store/ui).
    void ZapiszSBClick();
    void PrzeladujListeSBClick();
    // The save of ZapiszSB; false when the user chose not to replace a file
    // another program has changed, and nothing was written.
    bool SaveChanges();

    // Stock changes and edit lists (stock/ui).
    void PojStanDodajSBClick();
    void PojStanZabierzSBClick();
    void PojStanIloscEKeyPress(QChar& key);
    void StanAnalizujListeSBClick();
    void StanDodajListaSBClick();
    void StanZabierzListaSBClick();
    void StanZPlikuSBClick();
    void CzesciLBDblClick();
    void StanyOknoWyczyscSBClick();

    // Search (search/ui).
    void FilterKindList();
    void SzukajEKeyPress(QChar& key);
    void SzukajSBClick();
    void SzukajEChange();
    void CzesciLBKeyPress(QChar& key);

    // Dialogs (settings/ui, about/ui).
    void OpcjeSBClick();
    void OProgramieSBClick();

    // Boxes of the main window's handlers, gated by the settings.
    void ErrorMsg(const QString& text, const QString& title = QStringLiteral("Błąd"));
    void InfoMsg(const QString& text, const QString& title);
    // Sets LastAnswer to 0, asks while AskConfirm is set, and tells whether to go on.
    bool Confirm(const QString& text, const QString& title);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void ConnectHandlers();
    // Runs a handler of this window; an error escaping it is reported.
    template <class F> void Run(F&& handler) { Guarded(this, std::forward<F>(handler)); }

    Boxes boxes_{this, *this, LastAnswer};
    uint64_t savedVersion_ = 0;
    // The changes the user chose not to save at the end of the session: the
    // windows' closing that follows does not ask about them again.
    std::optional<uint64_t> discardedVersion_;
};

} // namespace wm
