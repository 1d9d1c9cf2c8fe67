/*
 * Drives the About dialog through its buttons and checks the texts, boxes and links that come out.
 * Most tests run on a scripted platform that records boxes and addresses instead of showing them;
 * one swaps it out to see the links reach the desktop services. The version check and
 * FetchPageText read from a small HTTP server living in the test's own thread, so its answers come
 * only while an event loop runs. That server must have its response set before the request is
 * started. A table of cases takes the check from the click to the single box it must end in.
 */
#include "about/addresses.h"
#include "about/ui/OProgramieForm.h"
#include "about/ui/PageFetch.h"
#include "app/ui/MainForm.h"
#include "support/MainWindow.h"
#include "support/ScriptedPlatform.h"
#include "support/WindowControls.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace wm;
using wm::test::AboutControls;
using wm::test::AboutUi;
using wm::test::ScriptedPlatform;
using wm::test::Ui;
using Kind = ScriptedPlatform::Kind;

namespace {

const QString CheckFailedText =
    "Wystąpił błąd podczas pobierania informacji o wersji programu. Jeżeli problem będzie się "
    "powtarzał proszę o jego zgłoszenie za pomocą formularza odpowiedzi na stronie programu.";
const QString NewerText =
    "Jest dostępna nowsza wersja programu. Czy chcesz przejść do strony pobierania?";
const QString UpToDateText = "Program jest już w najnowszej wersji.";

// A real HTTP server on 127.0.0.1: it reads the request's head, keeps it, and
// sends the scripted bytes.
class PageServer {
public:
    enum class Mode {
        AnswerAndClose,
        AnswerAndStayOpen, // then silence
        Hold,              // nothing until AnswerHeld
    };

    // Port 0 lets the system pick a free port, so tests running side by side do not collide;
    // Address reads back the one given.
    PageServer() {
        EXPECT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&server, &QTcpServer::newConnection, [this] { Accept(); });
    }

    // The default path is the one VersionCheck expects in the request's first line.
    QString Address(const char* path = "/warmelio") const {
        return QString("http://127.0.0.1:%1%2").arg(server.serverPort()).arg(path);
    }
    // Replaces what is sent from now on. In Hold mode the bytes are taken when AnswerHeld runs,
    // not when the request came.
    void Serve(const QByteArray& response, Mode how = Mode::AnswerAndClose) {
        this->response = response;
        mode = how;
    }
    // The length is counted from the body's bytes, so the client can tell a whole page from a cut
    // one. The tests of broken transfers write their heads by hand instead.
    static QByteArray Http(int status, const QByteArray& body, const char* reason = "OK") {
        return "HTTP/1.1 " + QByteArray::number(status) + " " + reason +
               "\r\nContent-Type: text/html\r\nContent-Length: " + QByteArray::number(body.size()) +
               "\r\nConnection: close\r\n\r\n" + body;
    }
    // Sends the scripted answer on the connections held so far.
    void AnswerHeld() {
        for (QTcpSocket* socket : held) {
            socket->write(response);
            // Closes after the bytes written above have gone out, so the answer is not cut.
            socket->disconnectFromHost();
        }
        // Forgotten once answered: the timer that calls this keeps ticking and would otherwise
        // write to the same sockets again.
        held.clear();
    }

    // What had arrived when the first request's head was complete; empty until then, so it also
    // tells whether a request has come.
    QByteArray requestHead;

private:
    // Takes all connections waiting, as one signal may stand for several. Each gets its own
    // buffer, shared into the lambda so that it lives as long as the connection to readyRead.
    void Accept() {
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            auto received = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received] {
                received->append(socket->readAll());
                // The head may come in pieces, so nothing is sent before the blank line that ends
                // it. Once a head is kept, later data and later connections get no answer: a
                // server serves one request, and each test makes its own.
                if (!received->contains("\r\n\r\n") || !requestHead.isEmpty()) return;
                requestHead = *received;
                if (mode == Mode::Hold) {
                    held.push_back(socket);
                    return;
                }
                socket->write(response);
                if (mode == Mode::AnswerAndClose) socket->disconnectFromHost();
            });
        }
    }

    QTcpServer server;
    QByteArray response;
    Mode mode = Mode::AnswerAndClose;
    // Not owned here: the sockets are children of the server and go with it.
    std::vector<QTcpSocket*> held;
};

// A port on 127.0.0.1 that refuses connections: one just given up by a server.
QString RefusingAddress() {
    // Listening first yields a port that was free a moment ago; after close nothing listens there,
    // so a connection is refused at once instead of waiting for a time-out.
    QTcpServer server;
    EXPECT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    const quint16 port = server.serverPort();
    server.close();
    return QString("http://127.0.0.1:%1/warmelio").arg(port);
}

// Records the owner of every box too.
class OwnerPlatform : public ScriptedPlatform {
public:
    void ErrorBox(QWidget* owner, const QString& text, const QString& title) override {
        owners.push_back(owner);
        ScriptedPlatform::ErrorBox(owner, text, title);
    }
    void InfoBox(QWidget* owner, const QString& text, const QString& title) override {
        owners.push_back(owner);
        ScriptedPlatform::InfoBox(owner, text, title);
    }
    Answer QuestionBox(QWidget* owner, const QString& text, const QString& title) override {
        owners.push_back(owner);
        return ScriptedPlatform::QuestionBox(owner, text, title);
    }
    // In step with the platform's boxes: owners[0] is the owner of boxes[0]. Both lists must be
    // cleared together, as SetUp does.
    std::vector<QWidget*> owners;
};

// The main window (default stock file) with its About dialog.
class AboutDialog : public test::MainWindowTest<OwnerPlatform> {
protected:
    // The folder comes first, because the dialog takes its caption, version and owner from the
    // main window.
    void SetUp() override {
        OpenFolder();
        OpenAbout();
        platform.boxes.clear(); // the first-run box
        platform.owners.clear();
    }
    // The main window holds a plain pointer to the dialog, which is destroyed before it as a
    // member of the derived class; the pointer is taken back first.
    void TearDown() override { mainF->SetDialogs(nullptr, nullptr); }
    // The dialog anew, its version check reading the page given.
    void OpenAbout(const PageCheck& page = {}) {
        aboutF = std::make_unique<TOProgramieF>(
            mainF->windowTitle(), mainF->Document().ProgramVersion(), mainF.get(), page);
        // Must follow the assignment directly: that has just deleted the earlier dialog, and the
        // main window still points to it.
        mainF->SetDialogs(aboutF.get(), nullptr);
    }
    const AboutControls& ui() const { return AboutUi(*aboutF); }

    std::unique_ptr<TOProgramieF> aboutF;
};

TEST_F(AboutDialog, ShowsTheMainCaptionTheButtonsAndTheDescription) {
    // The table of version checks rests on this number: 0.77 is newer, 0.76 equal and 0.75 lower.
    EXPECT_EQ(ui().NazwaProgL->text(), "Warmelio v0.76");
    EXPECT_EQ(ui().NazwaProgL->text(), mainF->windowTitle());
    EXPECT_EQ(ui().StronaSB->text(), " Strona Programu");
    EXPECT_EQ(ui().KontaktSB->text(), " Napisz do Autora");
    EXPECT_EQ(ui().WersjaNowaSB->text(), " Aktualizacja");
    EXPECT_TRUE(ui().OpisM->isReadOnly());
    const QString description = ui().OpisM->toPlainText();
    EXPECT_TRUE(description.startsWith("Program ten jest prostym katalogiem podzespołów"));
    EXPECT_TRUE(description.endsWith("wystarczy wpisać 3k3, 3,3k lub 3.3k)"));
    EXPECT_FALSE(description.contains('\n')) << "one line, wrapped by the memo";
    aboutF->show();
    // The scroll bar has its range only after the memo is laid out, which needs the dialog shown
    // and its events handled.
    QApplication::processEvents();
    const QScrollBar* scroll = ui().OpisM->verticalScrollBar();
    EXPECT_GT(scroll->maximum(), 0) << "longer than the memo";
    EXPECT_EQ(scroll->value(), 0) << "shown from its beginning";
    aboutF->hide();
    EXPECT_EQ(aboutF->windowTitle(), "O Programie....");
    // The same least and greatest size means that the dialog cannot be resized.
    EXPECT_EQ(aboutF->minimumSize(), QSize(360, 327));
    EXPECT_EQ(aboutF->maximumSize(), QSize(360, 327));
    EXPECT_FALSE(aboutF->windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST_F(AboutDialog, OpensModallyInTheMiddleOfTheScreen) {
    mainF->show();
    mainF->move(0, 0); // away from the middle, so that centring over it would show
    std::optional<QPoint> centre;
    bool modal = false;
    // The click below does not return while the dialog is open, so the look at it is queued
    // beforehand and runs inside the dialog's own event loop. Closing the dialog there is what
    // lets the click return.
    QTimer::singleShot(0, [&] {
        QWidget* shown = QApplication::activeModalWidget();
        modal = shown == aboutF.get();
        if (shown) {
            centre = shown->frameGeometry().center();
            shown->close();
        }
    });
    Ui(*mainF).OProgramieSB->click();
    EXPECT_TRUE(modal);
    // Stays empty when no modal window was open, and the next lines read it.
    ASSERT_TRUE(centre);
    const QPoint screenCentre = mainF->screen()->availableGeometry().center();
    // The length adds up both axes, which leaves a pixel on each for the rounding of odd sizes.
    EXPECT_LE((*centre - screenCentre).manhattanLength(), 2);
}

// The scripted platform keeps the addresses, so nothing is opened; the box list shows that the
// links ask and report nothing.
TEST_F(AboutDialog, LinksGoToThePageAndToAMailWithTheSubject) {
    ui().StronaSB->click();
    ui().KontaktSB->click();
    ASSERT_EQ(platform.urls.size(), 2u);
    EXPECT_EQ(platform.urls[0], "https://warmelio.pl/warmelio");
    EXPECT_EQ(platform.urls[1], "mailto:autor@warmelio.pl?subject=Uwagi");
    EXPECT_TRUE(platform.boxes.empty());
}

// A URL handler of the desktop services, standing in for the browser and the mail program.
class LinkCatcher : public QObject {
    Q_OBJECT
public slots:
    // Found by its name, given as text to setUrlHandler, so it has to stay a slot of a Q_OBJECT
    // class and be renamed in both places.
    void Open(const QUrl& url) { urls.push_back(url); }

public:
    std::vector<QUrl> urls;
};

// The scripted platform only for the first-run box.
using AboutLinks = test::MainWindowTest<test::ScriptedUntilReset>;

TEST_F(AboutLinks, QtPlatformHandsTheLinksToTheDesktop) {
    OpenFolder();
    TOProgramieF aboutF(mainF->windowTitle(), mainF->Document().ProgramVersion(), mainF.get());
    // From here on the links go through Qt's own platform. The reset waits until the windows are
    // made, as the first-run box would otherwise be a real one and wait for a user.
    platform.reset();

    LinkCatcher catcher;
    // Handlers hold for the whole process, by scheme, so both schemes used by the dialog need one.
    QDesktopServices::setUrlHandler("https", &catcher, "Open");
    QDesktopServices::setUrlHandler("mailto", &catcher, "Open");
    AboutUi(aboutF).StronaSB->click();
    AboutUi(aboutF).KontaktSB->click();
    // Taken back before the checks: a failed ASSERT leaves the test at once and would skip it,
    // leaving the handlers set for a catcher that is gone.
    QDesktopServices::unsetUrlHandler("https");
    QDesktopServices::unsetUrlHandler("mailto");

    ASSERT_EQ(catcher.urls.size(), 2u);
    EXPECT_EQ(catcher.urls[0], QUrl("https://warmelio.pl/warmelio"));
    EXPECT_EQ(catcher.urls[1].scheme(), "mailto");
    EXPECT_EQ(catcher.urls[1].path(), "autor@warmelio.pl");
    EXPECT_EQ(catcher.urls[1].query(), "subject=Uwagi");
}

// One version check against the test's server, from the button to the box.
struct CheckCase {
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    // With Refused the server is still made but not contacted, so the response and the mode have
    // no effect.
    enum { Page, Refused } where;
    QByteArray response; // what the server sends
    PageServer::Mode how;
    // Three states: yes, no, and empty for the cases that must end without a question.
    std::optional<bool> answer; // to the question, when one is expected
    Kind kind;
    QString title;
    QString text;
    bool opensDownload;
};
// Found by GoogleTest through the argument's type; without it a failure would print the raw bytes
// of the case.
void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.name;
}

class VersionCheck : public AboutDialog, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(VersionCheck, GivesItsBox) {
    const CheckCase& c = GetParam();
    // The boxes of the check are not gated by the settings.
    Settings& settings = mainF->Document().Options();
    settings.ShowErrors = settings.ShowInfo = settings.AskConfirm = false;
    PageServer server;
    server.Serve(c.response, c.how);
    // The time-out is reached only by the server that never answers.
    OpenAbout({c.where == CheckCase::Refused ? RefusingAddress() : server.Address(), 500});
    // Set before the click, since the question is asked while the click is still being handled.
    if (c.answer) platform.AnswerNext(*c.answer);

    // Returns when the check is over and its box answered, so the results can be read straight
    // after.
    ui().WersjaNowaSB->click();

    // Exactly one box, and an ASSERT, because the lines below index the first one.
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].kind, c.kind);
    EXPECT_EQ(platform.boxes[0].title, c.title);
    EXPECT_EQ(platform.boxes[0].text, c.text);
    EXPECT_EQ(platform.owners[0], aboutF.get()) << "modal over the About dialog";
    EXPECT_EQ(platform.urls,
              c.opensDownload ? std::vector<QString>{DownloadUrl} : std::vector<QString>{});
    // A refused connection brings no request to look at.
    if (c.where == CheckCase::Page) {
        EXPECT_TRUE(server.requestHead.startsWith("GET /warmelio HTTP/1.1\r\n"))
            << server.requestHead.toStdString();
        EXPECT_TRUE(server.requestHead.contains("\r\nUser-Agent: GetSrc\r\n"))
            << server.requestHead.toStdString();
    }
}

// The marker sits inside an HTML comment, and its 0.77 is one step above the program's 0.76.
const QByteArray Page077 = "<html><head><!--wersja:0.77--></head><body>Warmelio</body></html>";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Server, VersionCheck, ::testing::Values(
    CheckCase{"NewerAcceptedOpensTheDownload", CheckCase::Page, PageServer::Http(200, Page077),
              PageServer::Mode::AnswerAndClose, true, Kind::Question, "Sprawdzanie Wersji", NewerText, true},
    CheckCase{"NewerDeclinedOpensNothing", CheckCase::Page, PageServer::Http(200, Page077),
              PageServer::Mode::AnswerAndClose, false, Kind::Question, "Sprawdzanie Wersji", NewerText, false},
    CheckCase{"EqualIsUpToDate", CheckCase::Page, PageServer::Http(200, "<!--wersja:0.76-->"),
              PageServer::Mode::AnswerAndClose, {}, Kind::Info, "Sprawdzanie Wersji", UpToDateText, false},
    CheckCase{"LowerIsUpToDate", CheckCase::Page, PageServer::Http(200, "<!--wersja:0.75-->"),
              PageServer::Mode::AnswerAndClose, {}, Kind::Info, "Sprawdzanie Wersji", UpToDateText, false},
    CheckCase{"MalformedMarkerFails", CheckCase::Page, PageServer::Http(200, "<!--wersja:1.2-->"),
              PageServer::Mode::AnswerAndClose, {}, Kind::Error, "Błąd", CheckFailedText, false},
    CheckCase{"PageWithoutMarkerFails", CheckCase::Page, PageServer::Http(200, "<html>0.99</html>"),
              PageServer::Mode::AnswerAndClose, {}, Kind::Error, "Błąd", CheckFailedText, false},
    // The error page even carries a newer marker: it is still not the program's page.
    CheckCase{"HttpErrorPageFails", CheckCase::Page, PageServer::Http(404, "<!--wersja:0.99-->", "Not Found"),
              PageServer::Mode::AnswerAndClose, {}, Kind::Error, "Błąd", CheckFailedText, false},
    CheckCase{"ServerErrorFails", CheckCase::Page, PageServer::Http(500, "<!--wersja:0.99-->", "Internal Server Error"),
              PageServer::Mode::AnswerAndClose, {}, Kind::Error, "Błąd", CheckFailedText, false},
    CheckCase{"NotHttpAtAllFails", CheckCase::Page, "garbage\r\n\r\n<!--wersja:0.99-->",
              PageServer::Mode::AnswerAndClose, {}, Kind::Error, "Błąd", CheckFailedText, false},
    CheckCase{"RefusedConnectionFails", CheckCase::Refused, {},
              PageServer::Mode::AnswerAndClose, {}, Kind::Error, "Błąd", CheckFailedText, false},
    CheckCase{"ServerThatNeverAnswersTimesOut", CheckCase::Page, PageServer::Http(200, Page077),
              PageServer::Mode::Hold, {}, Kind::Error, "Błąd", CheckFailedText, false}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(AboutDialog, WindowsKeepRunningWhileThePageIsAwaited) {
    // The server answers only from a timer of the event loop: a check that
    // blocked the thread would never see the answer and would end in the error box.
    PageServer server;
    server.Serve(PageServer::Http(200, Page077), PageServer::Mode::Hold);
    // A minute is far longer than the answer takes, so the time-out cannot be what ends the wait.
    OpenAbout({server.Address(), 60000});
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        // Ticks before the request has fully come do nothing; the first one after it sends the
        // page, and later ones find no socket held.
        if (!server.requestHead.isEmpty()) server.AnswerHeld();
    });
    answer.start(10);
    // Declined, so that the check ends at the question without going on to the download.
    platform.AnswerNext(false);

    aboutF->WersjaNowaSBClick();

    ASSERT_EQ(platform.boxes.size(), 1u);
    // The question proves that the page was read: a check that got no answer ends in an error box.
    EXPECT_EQ(platform.boxes[0].kind, Kind::Question);
}

// FetchPageText itself: the body's bytes as they came.
TEST(FetchPageText, GivesTheBodyByteForByteInOrder) {
    QByteArray body;
    // Multiplying by the odd 7 runs through all 256 values in each block of 256 bytes, and i / 256
    // shifts each block by one: byte 0 is 0, byte 256 is 1793 & 0xFF = 1. Neighbouring blocks thus
    // differ, and a piece lost or swapped on the way shows.
    for (int i = 0; i < 300000; ++i)
        body.append(static_cast<char>((i * 7 + i / 256) & 0xFF)); // every byte value, zeros too
    PageServer server;
    server.Serve(PageServer::Http(200, body));
    const std::string text = FetchPageText(server.Address(), 10000);
    EXPECT_EQ(text.size(), static_cast<size_t>(body.size()));
    // Compared outside EXPECT_EQ, which would print both 300000-byte texts on a failure.
    EXPECT_TRUE(text == body.toStdString()) << "bytes differ";
}

TEST(FetchPageText, GivesTheBytesReadSoFarWhenTheTransferBreaksOff) {
    const QByteArray sent = "<html><!--wersja:0.77-->";
    PageServer server;
    // Promises more than it sends, then closes the connection.
    server.Serve("HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n" + sent);
    // 24 of the 5000 promised bytes arrive, and they are returned as they are. The text alone does
    // not tell a cut page from a whole one.
    EXPECT_EQ(FetchPageText(server.Address(), 10000), sent.toStdString());
}

TEST(FetchPageText, GivesTheBytesReadSoFarWhenTimeRunsOut) {
    const QByteArray sent = "<html><!--wersja:0.77-->";
    PageServer server;
    // The connection stays open and silent after the 24 bytes, so it is the time-out that ends the
    // wait.
    server.Serve("HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n" + sent,
                 PageServer::Mode::AnswerAndStayOpen);
    // Running out of time keeps what has come; an empty text here would lose a marker already
    // received.
    EXPECT_EQ(FetchPageText(server.Address(), 500), sent.toStdString());
}

TEST(FetchPageText, GivesNothingForAnAddressThatCannotBeOpened) {
    // An empty address, one that is no URL and one where nobody listens all give an empty text,
    // not an exception, so callers need no separate path for them.
    EXPECT_EQ(FetchPageText("", 1000), "");
    EXPECT_EQ(FetchPageText("nie adres", 1000), "");
    EXPECT_EQ(FetchPageText(RefusingAddress(), 1000), "");
}

} // namespace

#include "gui_about.moc"
