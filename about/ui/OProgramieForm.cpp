/*
 * Builds a small fixed-size dialog that shows the program's name, a logo and a description, with
 * three buttons for opening the web page, starting a mail and checking for a newer version. The
 * constructor creates the controls and then fills in their texts; after that, work is done only in
 * answer to clicks, each passed through Guarded to a member function. The version check fetches
 * the page's text, has CheckVersion compare it with the version given at construction, and shows
 * the verdict in a message box.
 */
#include "about/ui/OProgramieForm.h"

#include "about/addresses.h"
#include "about/versioncheck.h"
#include "widgets/Controls.h"
#include "widgets/Pictures.h"
#include "widgets/Platform.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QToolButton>
#include <utility>

namespace wm {
namespace {

// The name serves twice, as the object name and as the key of the button's picture, so renaming a
// button also changes which picture is asked for. The parent owns the button. With a height of 38,
// tops 40 apart leave a gap of 2 pixels.
QToolButton* LinkButton(QWidget* parent, const char* name, const QString& caption, int top) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setGeometry(160, top, 193, 38);
    button->setText(caption);
    button->setAccessibleName(AccessibleCaption(caption));
    button->setIcon(ButtonPicture(name));
    button->setIconSize(QSize(24, 24));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// Shows the wait cursor while the page is being read.
struct WaitCursor {
    // Qt keeps override cursors on a stack, so each set needs its own restore; the destructor does
    // it even when the fetch leaves by an exception.
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

} // namespace

TOProgramieF::TOProgramieF(const QString& caption, double programVersion, QWidget* parent,
                           PageCheck page)
    : QDialog(parent), caption_(caption), programVersion_(programVersion), page_(std::move(page)) {
    setObjectName("OProgramieF");
    setWindowTitle("O Programie....");
    // Must come before FormCreate, which writes through NazwaProgL and OpisM; both are null until
    // the controls exist.
    BuildControls();
    Guarded(this, [&] { FormCreate(); });
}

void TOProgramieF::BuildControls() {
    // CustomizeWindowHint turns off the default title bar hints, so just the ones listed here
    // apply; maximizing is left out, as the size is fixed.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(360, 327);
    setFont(MainFont(true));
    setWindowIcon(ButtonPicture("OProgramieIcon"));

    NazwaProgL = new QLabel(this);
    NazwaProgL->setObjectName("NazwaProgL");
    NazwaProgL->setGeometry(8, 8, 345, 24);
    NazwaProgL->setAlignment(Qt::AlignCenter);
    NazwaProgL->setFont(MainFont(true, 16));

    Logo = new QLabel(this);
    Logo->setObjectName("Logo");
    Logo->setGeometry(16, 35, 128, 128);
    Logo->setPixmap(ButtonPicture("Logo").pixmap(128, 128));

    StronaSB = LinkButton(this, "StronaSB", " Strona Programu", 40);
    KontaktSB = LinkButton(this, "KontaktSB", " Napisz do Autora", 80);
    WersjaNowaSB = LinkButton(this, "WersjaNowaSB", " Aktualizacja", 120);

    OpisM = new QPlainTextEdit(this);
    OpisM->setObjectName("OpisM");
    OpisM->setGeometry(7, 168, 345, 153);
    OpisM->setReadOnly(true);
    OpisM->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    OpisM->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    OpisM->setFont(MainFont(false));

    // The slot outlives this function, so it keeps its own copy of the handler. With the dialog as
    // context, the connection ends when the dialog is destroyed.
    const auto on = [this](QToolButton* button, void (TOProgramieF::*handler)()) {
        connect(button, &QToolButton::clicked, this,
                [this, handler] { Guarded(this, [&] { (this->*handler)(); }); });
    };
    on(StronaSB, &TOProgramieF::StronaSBClick);
    on(KontaktSB, &TOProgramieF::KontaktSBClick);
    on(WersjaNowaSB, &TOProgramieF::WersjaNowaSBClick);
}

void TOProgramieF::FormCreate() {
    // Text is appended below, so without this a second call would show the description twice.
    OpisM->clear();
    NazwaProgL->setText(caption_);
    // The description has no label of its own; the program's name heads it.
    NameByLabel(OpisM, NazwaProgL);
    OpisM->appendPlainText(
        "Program ten jest prostym katalogiem podzespołów elektronicznych jakie posiada w swoim "
        "domowym magazynie, każdy elektronik hobbysta. Program oblicza orientacyjną cenę "
        "wszystkich elementów będących w magazynie oraz tych co zostały już wcześniej "
        "wykorzystane w jakimś urządzeniu. Dodawanie kolejnych rodzajów elementów jest proste i "
        "sprowadza się do uzupełnienia kilku pól edycyjnych. Zmianę ilości elementów na liście "
        "dokonujemy pojedyńczo lub wczytując całą listę edycyjną o specjalnym formacie z pliku "
        "*.txt. Aplikacja zawiera prostą wyszukiwarkę a dzięki edycji synonimów nazw elementów "
        "nie musimy wpisywać jego pełnej nazwy (np. dla elementu 'Rezystor 3.3k' wystarczy "
        "wpisać 3k3, 3,3k lub 3.3k)");
    OpisM->moveCursor(QTextCursor::Start); // shown from its beginning
}

void TOProgramieF::StronaSBClick() {
    // The same address feeds the version check, so a PageCheck given to the constructor redirects
    // both.
    CurrentPlatform().OpenUrl(page_.address);
}

void TOProgramieF::KontaktSBClick() {
    CurrentPlatform().OpenUrl(QString("mailto:") + AuthorMail + "?subject=Uwagi");
}

void TOProgramieF::WersjaNowaSBClick() {
    std::string page;
    {
        // The inner block restores the cursor before any message box opens; page is declared
        // outside it to outlast it.
        WaitCursor wait;
        // Failure arrives as text, not as an error code: empty for an unreachable page or an HTTP
        // error, cut short for a broken transfer. The verdict rests on whatever came.
        page = FetchPageText(page_.address, page_.timeoutMs);
    }
    // These boxes answer the user's own request, so the settings' gates do not apply.
    Platform& platform = CurrentPlatform();
    switch (CheckVersion(page, programVersion_)) {
    case VersionVerdict::Failed:
        platform.ErrorBox(this,
                          "Wystąpił błąd podczas pobierania informacji o wersji programu. Jeżeli "
                          "problem będzie się powtarzał proszę o jego zgłoszenie za pomocą "
                          "formularza odpowiedzi na stronie programu.",
                          "Błąd");
        break;
    case VersionVerdict::Newer:
        // The download address is a constant, not something read from the fetched page, and it is
        // opened only on an explicit Yes.
        if (platform.QuestionBox(this,
                                 "Jest dostępna nowsza wersja programu. Czy chcesz przejść do "
                                 "strony pobierania?",
                                 "Sprawdzanie Wersji") == Answer::Yes)
            platform.OpenUrl(DownloadUrl);
        break;
    case VersionVerdict::UpToDate:
        platform.InfoBox(this, "Program jest już w najnowszej wersji.", "Sprawdzanie Wersji");
        break;
    }
}

void TOProgramieF::CentreOnScreen() {
    // The native window gives the frame's size, so the whole window is centred.
    winId();
    const QWidget* owner = parentWidget();
    // The owner's screen decides, so with several monitors the dialog opens on the one showing its
    // parent.
    const QScreen* where = owner ? owner->screen() : screen();
    if (!where) return;
    QRect frame = frameGeometry();
    // The available area leaves out taskbars. For an area of 1920 by 1040 at the origin and a
    // frame of 376 by 366, the centre is (959, 519) and the frame's corner lands at (772, 337).
    frame.moveCenter(where->availableGeometry().center());
    move(frame.topLeft());
}

} // namespace wm
