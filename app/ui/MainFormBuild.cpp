// The controls of the main window with their names, texts, hints and initial
// bounds, and the wiring of their events to the handlers.
#include "app/ui/KindListBox.h"
#include "app/ui/MainForm.h"
#include "widgets/Controls.h"
#include "widgets/Pictures.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

namespace wm {
namespace {

QFrame* Panel(QWidget* parent, const char* name, int height, bool bevelled) {
    auto* panel = new QFrame(parent);
    MakePanel(panel, name, height, bevelled);
    return panel;
}

} // namespace

void TMainF::BuildControls() {
    setFont(MainFont(true));
    setWindowIcon(ButtonPicture("MainIcon"));
    setMinimumSize(680, 430);
    resize(957, 745);

    // Created in the focus order: list, kind editor, button bar, edit list,
    // search bar, details, single-kind stock change.
    CzesciLB = Make<KindListBox>(this, "CzesciLB", 5, 5, 332, 420);
    CzesciLB->setFont(MainFont(false));

    RodzajP = Panel(this, "RodzajP", 364, true);
    Bevel2 = Bevel(RodzajP, "Bevel2");
    Label3 = Label(RodzajP, "Label3", "Edycja Rodzajów Elementów", 12, 12, 285, 16, true);
    Label1 = Label(RodzajP, "Label1", "Nazwa:", 8, 43, 57, 16);
    Label2 = Label(RodzajP, "Label2", "Synonimy:", 8, 73, 73, 16);
    Label9 = Label(RodzajP, "Label9", "Cena jednostkowa:", 8, 105, 137, 16);
    Label7 = Label(RodzajP, "Label7", "Opis:", 8, 132, 297, 16);
    NazwaRodzajE = Edit<QLineEdit>(RodzajP, "NazwaRodzajE", 64, 39, 241, 24);
    SynonimyRodzajE = Edit<QLineEdit>(RodzajP, "SynonimyRodzajE", 88, 69, 217, 24);
    OpisRodzajM = Edit<QPlainTextEdit>(RodzajP, "OpisRodzajM", 5, 152, 300, 161);
    OpisRodzajM->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    CenaJE = Edit<QLineEdit>(RodzajP, "CenaJE", 144, 101, 161, 24);
    NowyRodzajSB =
        Button(RodzajP, "NowyRodzajSB",
               "Dodaje nowy rodzaj elementów o parametrach wpisanych w pola edycyjne", 5, 323);
    UsunRodzajSB = Button(RodzajP, "UsunRodzajSB",
                          "Usuwa rodzaj elementu zaznaczony na liście magazynowej", 45, 323);
    EdytujRodzajSB = Button(
        RodzajP, "EdytujRodzajSB",
        "Zamienia rodzaj elementu zaznaczony na liście magazynowej na aktualnie wpisany", 85, 323);
    WyczyscPolaRadzajeSB =
        Button(RodzajP, "WyczyscPolaRadzajeSB", "Kasuje zawartość pól edycyjnych", 125, 323);
    RodzajOK = Button(RodzajP, "RodzajOK", "Zamyka pole edycji", 270, 323);
    RodzajP->hide();

    GlownyP = Panel(this, "GlownyP", 50, false);
    OProgramieSB = Button(GlownyP, "OProgramieSB", "Wyświetla okno informacji o programie", 5, 7);
    OpcjeSB = Button(GlownyP, "OpcjeSB", "Wyświetla opcje programu", 45, 6);
    PrzeladujListeSB =
        Button(GlownyP, "PrzeladujListeSB", "Wczytuje ponownie bazę elementów z pliku.", 69, 7);
    EdytujPojStanSB =
        Button(GlownyP, "EdytujPojStanSB",
               "Edytuje ilość w magazynie pojedyńczego zaznaczonego elementu.", 109, 7);
    EdytujStanySB = Button(GlownyP, "EdytujStanySB",
                           "Edytuje ilość w magazynie całej sekwencji elementów.", 149, 7);
    PokazRodzajeSB = Button(GlownyP, "PokazRodzajeSB",
                            "Edytuje rodzaje elementów będących w magazynie.", 189, 7);
    ZapiszSB = Button(GlownyP, "ZapiszSB", "Zapisuje zmiany do pliku", 229, 7);
    ZamknijSB = Button(GlownyP, "ZamknijSB", "Zamyka program", 269, 7);

    EdytujStanyP = Panel(this, "EdytujStanyP", 356, true);
    StanIloscM = Edit<QPlainTextEdit>(EdytujStanyP, "StanIloscM", 5, 40, 300, 265);
    StanIloscM->setLineWrapMode(QPlainTextEdit::NoWrap);
    StanIloscM->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Bevel3 = Bevel(EdytujStanyP, "Bevel3");
    Label4 = Label(EdytujStanyP, "Label4", "Edycja Ilosci Elementow", 15, 12, 278, 16, true);
    StanDodajListaSB =
        Button(EdytujStanyP, "StanDodajListaSB",
               "Dodaje do magazynu żądaną ilość elementów wszystkich pozycji z listy.", 5, 315);
    StanZabierzListaSB =
        Button(EdytujStanyP, "StanZabierzListaSB",
               "Zabiera z magazynu żądaną ilość elementów wszystkich pozycji z listy.", 45, 315);
    StanAnalizujListeSB =
        Button(EdytujStanyP, "StanAnalizujListeSB",
               "Analizuje i sprawdza poprawność wpisów na liście edycji", 85, 315);
    StanZPlikuSB = Button(EdytujStanyP, "StanZPlikuSB",
                          "Wczytuje listę edytowanych elementów z pliku", 125, 315);
    StanuElementWstawSB = Button(EdytujStanyP, "StanuElementWstawSB",
                                 "Dodaje do listy edycji pole z listy magazynowej", 165, 315);
    StanyOknoWyczyscSB =
        Button(EdytujStanyP, "StanyOknoWyczyscSB", "Kasuje zawartość pola edycyjnego", 205, 315);
    StanyOK = Button(EdytujStanyP, "StanyOK", "Zamyka pole edycji", 270, 315);
    EdytujStanyP->hide();

    SzukajP = Panel(this, "SzukajP", 50, true);
    SzukajE = Edit<QLineEdit>(SzukajP, "SzukajE", 5, 13, 259, 24);
    SzukajSB = Button(SzukajP, "SzukajSB", "Szuka elementów w magazynie", 268, 7);

    OpisP = Panel(this, "OpisP", 305, false);
    Bevel1 = Bevel(OpisP, "Bevel1");
    Label6 = Label(OpisP, "Label6", "Opis Elementu:", 15, 12, 278, 16, true);
    InfoM = Edit<QPlainTextEdit>(OpisP, "InfoM", 5, 40, 300, 259);
    InfoM->setReadOnly(true);
    InfoM->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    InfoM->setLineWrapMode(QPlainTextEdit::WidgetWidth);

    EdytujPojStanP = Panel(this, "EdytujPojStanP", 115, true);
    Bevel4 = Bevel(EdytujPojStanP, "Bevel4");
    Label8 =
        Label(EdytujPojStanP, "Label8", "Edycja ilosci Aktualnego Elementu", 15, 12, 278, 16, true);
    Label5 = Label(EdytujPojStanP, "Label5", "Ilosc (szt.): ", 12, 43, 80, 16);
    Label5->adjustSize();
    PojStanIloscE = Edit<QLineEdit>(EdytujPojStanP, "PojStanIloscE", 96, 40, 208, 24);
    PojStanIloscE->setText("1");
    PojStanDodajSB = Button(EdytujPojStanP, "PojStanDodajSB",
                            "Dodaje do magazynu żądaną ilość elementów.", 5, 75);
    PojStanZabierzSB = Button(EdytujPojStanP, "PojStanZabierzSB",
                              "Zabiera z magazynu żądaną ilość elementów.", 45, 75);
    PojStanOK = Button(EdytujPojStanP, "PojStanOK", "Zamyka pole edycji", 270, 75);
    EdytujPojStanP->hide();

    for (QWidget* panel : {OpisP, SzukajP, GlownyP, EdytujStanyP, RodzajP, EdytujPojStanP})
        panel->installEventFilter(this);
    for (QWidget* keyed : {static_cast<QWidget*>(CzesciLB), static_cast<QWidget*>(SzukajE),
                           static_cast<QWidget*>(CenaJE), static_cast<QWidget*>(PojStanIloscE)})
        keyed->installEventFilter(this);
    InfoM->viewport()->installEventFilter(this);
}

void TMainF::ConnectHandlers() {
    const auto on = [this](QToolButton* button, void (TMainF::*handler)()) {
        connect(button, &QToolButton::clicked, this,
                [this, handler] { Run([&] { (this->*handler)(); }); });
    };
    on(OProgramieSB, &TMainF::OProgramieSBClick);
    on(OpcjeSB, &TMainF::OpcjeSBClick);
    on(PrzeladujListeSB, &TMainF::PrzeladujListeSBClick);
    on(EdytujPojStanSB, &TMainF::EdytujPojStanSBClick);
    on(EdytujStanySB, &TMainF::EdytujStanySBClick);
    on(PokazRodzajeSB, &TMainF::PokazRodzajeSBClick);
    on(ZapiszSB, &TMainF::ZapiszSBClick);
    on(ZamknijSB, &TMainF::ZamknijSBClick);
    on(NowyRodzajSB, &TMainF::NowyRodzajSBClick);
    on(UsunRodzajSB, &TMainF::UsunRodzajSBClick);
    on(EdytujRodzajSB, &TMainF::EdytujRodzajSBClick);
    on(WyczyscPolaRadzajeSB, &TMainF::WyczyscPolaRadzajeSBClick);
    on(RodzajOK, &TMainF::StanyOKClick);
    on(PojStanDodajSB, &TMainF::PojStanDodajSBClick);
    on(PojStanZabierzSB, &TMainF::PojStanZabierzSBClick);
    on(PojStanOK, &TMainF::StanyOKClick);
    on(StanDodajListaSB, &TMainF::StanDodajListaSBClick);
    on(StanZabierzListaSB, &TMainF::StanZabierzListaSBClick);
    on(StanAnalizujListeSB, &TMainF::StanAnalizujListeSBClick);
    on(StanZPlikuSB, &TMainF::StanZPlikuSBClick);
    on(StanuElementWstawSB, &TMainF::CzesciLBDblClick);
    on(StanyOknoWyczyscSB, &TMainF::StanyOknoWyczyscSBClick);
    on(StanyOK, &TMainF::StanyOKClick);
    on(SzukajSB, &TMainF::SzukajSBClick);
    connect(CzesciLB, &KindListBox::Clicked, this, [this] { Run([&] { CzesciLBClick(); }); });
    connect(CzesciLB, &KindListBox::DoubleClicked, this,
            [this] { Run([&] { CzesciLBDblClick(); }); });
    connect(SzukajE, &QLineEdit::textChanged, this, [this] { Run([&] { SzukajEChange(); }); });
}

bool TMainF::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        void (TMainF::*handler)() = nullptr;
        if (watched == OpisP)
            handler = &TMainF::OpisPResize;
        else if (watched == SzukajP)
            handler = &TMainF::SzukajPResize;
        else if (watched == GlownyP)
            handler = &TMainF::GlownyPResize;
        else if (watched == EdytujStanyP)
            handler = &TMainF::EdytujStanyPResize;
        else if (watched == RodzajP)
            handler = &TMainF::RodzajPResize;
        else if (watched == EdytujPojStanP)
            handler = &TMainF::EdytujPojStanPResize;
        if (handler) Run([&] { (this->*handler)(); });
    } else if (event->type() == QEvent::KeyPress) {
        // Key-press handlers see each typed character and may discard it by
        // setting it to zero; keys that type nothing do not reach them.
        const QChar typed = TypedCharacter(static_cast<QKeyEvent*>(event));
        if (!typed.isNull()) {
            void (TMainF::*handler)(QChar&) = nullptr;
            if (watched == CzesciLB)
                handler = &TMainF::CzesciLBKeyPress;
            else if (watched == SzukajE)
                handler = &TMainF::SzukajEKeyPress;
            else if (watched == CenaJE)
                handler = &TMainF::CenaJEKeyPress;
            else if (watched == PojStanIloscE)
                handler = &TMainF::PojStanIloscEKeyPress;
            if (handler) {
                QChar key = typed;
                Run([&] { (this->*handler)(key); });
                if (key.isNull()) return true;
            }
        }
    } else if (event->type() == QEvent::MouseButtonPress && watched == InfoM->viewport()) {
        Run([&] { InfoMClick(); });
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace wm
