// The main window's list and panels, and the wiring of the panels' requests
// to the window.
#include "about/ui/OProgramieForm.h"
#include "app/ui/ButtonBar.h"
#include "app/ui/MainForm.h"
#include "kinds/ui/DetailsPanel.h"
#include "kinds/ui/KindEditorPanel.h"
#include "search/ui/SearchBar.h"
#include "settings/ui/OpcjeForm.h"
#include "stock/ui/EditListPanel.h"
#include "stock/ui/SingleChangePanel.h"
#include "widgets/Controls.h"
#include "widgets/KindListBox.h"
#include "widgets/Pictures.h"

#include <QFileInfo>
#include <QKeySequence>
#include <QShortcut>
#include <QToolButton>

namespace wm {

void TMainF::BuildControls() {
    setFont(MainFont(true));
    setWindowIcon(ButtonPicture("MainIcon"));
    setMinimumSize(680, 430);
    resize(957, 745);

    // Created in the focus order.
    CzesciLB = Make<KindListBox>(this, "CzesciLB", 5, 5, 332, 420);
    CzesciLB->setFont(MainFont(false));
    // The list has no label beside it; a screen reader names it by this.
    CzesciLB->setAccessibleName("Lista elementów");
    const PanelContext context{
        document_.Stock(), document_.Changes(), document_.Options(), boxes_, *CzesciLB, *this};
    RodzajP = new KindEditorPanel(this, context);
    RodzajP->SetStockFolder(QFileInfo(document_.StockFile()).absolutePath());
    RodzajP->hide();
    GlownyP = new ButtonBar(this);
    EdytujStanyP = new EditListPanel(this, context);
    EdytujStanyP->SetOrderSupport(document_.JournalFile(), [this](const std::string& rate) {
        document_.Options().orderRate = rate;
    });
    EdytujStanyP->hide();
    SzukajP = new SearchBar(this, context);
    OpisP = new DetailsPanel(this);
    EdytujPojStanP = new SingleChangePanel(this, context);
    EdytujPojStanP->hide();
    BuildStepButtons();
}

void TMainF::ConnectHandlers() {
    const auto on = [this](auto* sender, auto signal, void (TMainF::*handler)()) {
        connect(sender, signal, this, [this, handler] { Run([&] { (this->*handler)(); }); });
    };
    on(GlownyP, &ButtonBar::AboutRequested, &TMainF::OProgramieSBClick);
    on(GlownyP, &ButtonBar::OptionsRequested, &TMainF::OpcjeSBClick);
    on(GlownyP, &ButtonBar::ReloadRequested, &TMainF::PrzeladujListeSBClick);
    on(GlownyP, &ButtonBar::SingleChangeToggled, &TMainF::EdytujPojStanSBClick);
    on(GlownyP, &ButtonBar::EditListToggled, &TMainF::EdytujStanySBClick);
    on(GlownyP, &ButtonBar::KindEditorToggled, &TMainF::PokazRodzajeSBClick);
    on(GlownyP, &ButtonBar::SaveRequested, &TMainF::ZapiszSBClick);
    connect(GlownyP, &ButtonBar::CloseRequested, this, &QWidget::close);
    on(RodzajP, &KindEditorPanel::CloseRequested, &TMainF::StanyOKClick);
    on(EdytujPojStanP, &SingleChangePanel::CloseRequested, &TMainF::StanyOKClick);
    on(EdytujStanyP, &EditListPanel::CloseRequested, &TMainF::StanyOKClick);
    on(CzesciLB, &KindListBox::Clicked, &TMainF::ShowKindInfo);
    connect(CzesciLB, &KindListBox::DoubleClicked, this,
            [this] { Run([&] { EdytujStanyP->InsertSelectedKind(); }); });
    // The details only show text; a click there gives the focus back to the list.
    connect(OpisP, &DetailsPanel::Clicked, this, [this] { CzesciLB->setFocus(); });
    // The keys a desktop program is expected to have, wherever the focus is in
    // the window; a modal box or dialog holds them back as it does the buttons.
    on(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this), &QShortcut::activated,
       &TMainF::ZapiszSBClick);
    on(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this), &QShortcut::activated,
       &TMainF::GoToSearchField);
    // A text field takes these keys for its own undo first.
    on(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), this), &QShortcut::activated,
       &TMainF::CofnijSBClick);
    for (const QKeySequence& keys :
         {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)})
        on(new QShortcut(keys, this), &QShortcut::activated, &TMainF::PonowSBClick);
    on(CofnijSB, &QToolButton::clicked, &TMainF::CofnijSBClick);
    on(PonowSB, &QToolButton::clicked, &TMainF::PonowSBClick);
    on(HistoriaSB, &QToolButton::clicked, &TMainF::HistoriaSBClick);
    on(DoKupieniaSB, &QToolButton::clicked, &TMainF::DoKupieniaSBClick);
    on(EksportCsvSB, &QToolButton::clicked, &TMainF::EksportCsvSBClick);
    on(ImportCsvSB, &QToolButton::clicked, &TMainF::ImportCsvSBClick);
    FollowEditListWithCsvButtons();
    connect(&document_, &StockDocument::StepsChanged, this, &TMainF::ShowSteps);
}

void TMainF::SetDialogs(TOProgramieF* about, TOpcjeF* options) {
    OProgramieF = about;
    OpcjeF = options;
}

void TMainF::OProgramieSBClick() {
    if (!OProgramieF) return;
    OProgramieF->CentreOnScreen(); // on the screen rather than over its owner
    OProgramieF->exec();
}

void TMainF::OpcjeSBClick() {
    if (!OpcjeF) return;
    OpcjeF->exec();
    ApplyHints();
    ApplyLayout();
}

} // namespace wm
