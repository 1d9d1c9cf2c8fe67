/*
 * Loads parts lists and plain edit lists through the main window's load button and checks the
 * memo, the boxes and the stock lines. The scripted fixture gives the file path before the click
 * and afterwards reads the boxes the platform recorded. The plain fixture lets Qt's own file
 * dialog and message box come up and answers them from timers that fire inside their modal loops.
 * Each test opens the window first, because the other steps work on its controls. A memo line has
 * the form <i|count|i> <n|name|n>, and analysis puts <B> before a line the stock cannot cover.
 */
#include "app/ui/MainForm.h"
#include "stock/editlist_text.h"
#include "store/settings.h"
#include "store/stockfile.h"
#include "store/tagged.h"
#include "support/MainWindow.h"
#include "support/Printers.h"
#include "support/PublishedBoms.h"
#include "support/ScriptedPlatform.h"
#include "support/TestFiles.h"
#include "support/WindowControls.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using namespace wm;
using wm::test::Cp;
using wm::test::ScriptedPlatform;
using wm::test::Ui;
using Kind = ScriptedPlatform::Kind;

namespace {

// KiCad's schematic export grouped by value: a part left out as not to be
// fitted, one more LM358 than the stock holds.
const std::string KiCadBom =
    "\"Reference\",\"Value\",\"Datasheet\",\"Footprint\",\"Qty\",\"DNP\"\r\n"
    "\"C1,C2,C3\",\"100nF\",\"~\",\"Capacitor_SMD:C_0603_1608Metric\",\"3\",\"\"\r\n"
    "\"R1,R2\",\"10k\",\"~\",\"Resistor_SMD:R_0603_1608Metric\",\"2\",\"\"\r\n"
    "\"U1,U2\",\"LM358\",\"~\",\"Package_SO:SOIC-8\",\"2\",\"\"\r\n"
    "\"U3\",\"NE555\",\"~\",\"Package_DIP:DIP-8\",\"1\",\"DNP\"\r\n";

// The defaults are the stock before a take; the same function with other numbers gives the stock
// expected after it. Taking 3 of 20 capacitors and 2 of 50 resistors is Stock("17", "3", "48",
// "2"). The one LM358 is fixed, as it is the kind that runs short.
std::vector<std::string> Stock(const char* capacitors = "20", const char* capacitorsUsed = "0",
                               const char* resistors = "50", const char* resistorsUsed = "0") {
    return {KindLine("100nF", capacitors, capacitorsUsed, "kondensator", "", "0,05"),
            KindLine("10k", resistors, resistorsUsed, "rezystor", "", "0,01"),
            KindLine("LM358", "1", "0", "wzmacniacz", "", "1,2")};
}

// KiCadBom has four rows: three become lines and the U3 row, marked DNP, is the one skipped. The
// scripted box and the real one are both compared with this text.
const QString Loaded = QString::fromUtf8("Wczytano listę części z pliku „plytka.csv”.\n"
                                         "Wiersze zamienione na linie listy edycji: 3\n"
                                         "Wiersze pominięte: 1\n"
                                         " – oznaczone jako niemontowane (DNP): 1");

// The main window on a small stock with the edit-list panel shown.
class BomLoadTest : public test::MainWindowTest<test::QtPlatform> {
protected:
    void Open(bool boxes = true) { OpenOn(Stock(), boxes); }
    // The Open above hides the base class's Open, so the base one has to be called by its
    // qualified name here. The panel is shown only after the window exists.
    void OpenOn(std::vector<std::string> kinds, bool boxes = true) {
        MainWindowTest::Open(std::move(kinds), boxes);
        Ui(*mainF).EdytujStanyP->show();
    }
    // Returns the full path, so that the result can go straight to Load or be looked for in an
    // error message.
    QString Write(const QString& name, const std::string& bytes) {
        const QString path = dir.path() + "/" + name;
        test::WriteBytes(path, bytes);
        return path;
    }
    QStringList Memo() const { return SplitMemoText(Ui(*mainF).StanIloscM->toPlainText()); }
};

class ScriptedBomLoadTest : public BomLoadTest {
protected:
    // The path has to be chosen before the click, since click() runs the whole load, boxes
    // included, before it returns.
    void Load(const QString& path) {
        platform.ChooseFile(path);
        Ui(*mainF).StanZPlikuSB->click();
    }

    ScriptedPlatform platform;
};

TEST_F(ScriptedBomLoadTest, KiCadBomIsAnalysedAndTakenAgainstTheStock) {
    Open();
    // The memo starts with a line that is in no file, so the next check also shows that loading
    // replaces the text and does not add to it.
    Ui(*mainF).StanIloscM->setPlainText("<i|1|i> <n|replaced|n>");
    Load(Write("plytka.csv", KiCadBom));
    EXPECT_EQ(Memo(),
              (QStringList{"<i|3|i> <n|100nF|n>", "<i|2|i> <n|10k|n>", "<i|2|i> <n|LM358|n>"}));
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].kind, Kind::Info);
    EXPECT_EQ(platform.boxes[0].title, "Wczytywanie listy");
    EXPECT_EQ(platform.boxes[0].text, Loaded);
    EXPECT_EQ(lines.packed(), Stock()) << "loading changes no stock";

    // The list wants two LM358 and the stock has one, so only that line gets <B>. The other two
    // are covered and stay as they were.
    Ui(*mainF).StanAnalizujListeSB->click();
    EXPECT_EQ(Memo(),
              (QStringList{"<i|3|i> <n|100nF|n>", "<i|2|i> <n|10k|n>", "<B><i|2|i> <n|LM358|n>"}));
    // The answer is queued before the click because the take asks its question while the click is
    // still running.
    platform.AnswerNext(true);
    Ui(*mainF).StanZabierzListaSB->click();
    // Boxes add up over the test: the load report, the analysis result, the question about taking
    // and the report of the take.
    ASSERT_EQ(platform.boxes.size(), 4u);
    EXPECT_EQ(platform.boxes[1].title, QString::fromUtf8("Analiza Zakończona"));
    EXPECT_EQ(platform.boxes[2].kind, Kind::Question);
    EXPECT_EQ(platform.boxes[3].title, "Zabieranie");
    // The covered lines are taken, 20 - 3 = 17 and 50 - 2 = 48, with the used counts raised by as
    // much. LM358 is not taken even in part: its stock stays at 1 and its line stays in the memo.
    EXPECT_EQ(lines.packed(), Stock("17", "3", "48", "2"));
    EXPECT_EQ(Memo(), QStringList{"<B><i|2|i> <n|LM358|n>"});
}

// The .txt file starts with an empty line and separates its fields with semicolons, yet its header
// makes it a parts list.
TEST_F(ScriptedBomLoadTest, BomRecognisedByItsHeaderWhateverTheFileName) {
    Open();
    Load(Write("zamowienie.txt", Cp("\r\nNazwa;Ilość\r\n10k;5\r\nŁącznik żółty;1\r\n")));
    EXPECT_EQ(Memo(),
              (QStringList{"<i|5|i> <n|10k|n>", QString::fromUtf8("<i|1|i> <n|Łącznik żółty|n>")}));
    // An edit list whose later line looks like a header still loads as it is.
    Load(Write("lista.txt", "<i|1|i> <n|10k|n>\nValue,Qty\n"));
    // Here the header words stand in the second line, below an edit line, so both lines arrive
    // unchanged.
    EXPECT_EQ(Memo(), (QStringList{"<i|1|i> <n|10k|n>", "Value,Qty"}));
    // The boxes were not cleared between the two loads, so a size of one means that the plain edit
    // list added none.
    ASSERT_EQ(platform.boxes.size(), 1u) << "only the parts list is reported";
    EXPECT_EQ(platform.boxes[0].text,
              QString::fromUtf8("Wczytano listę części z pliku „zamowienie.txt”.\n"
                                "Wiersze zamienione na linie listy edycji: 2\n"
                                "Wiersze pominięte: 0"));
}

// Three ways to fail: a quote left open, a header without the needed columns, and a header with no
// rows under it. None may touch the memo, not even its line of free text.
TEST_F(ScriptedBomLoadTest, BomThatDoesNotReadLeavesTheMemoAsItWas) {
    Open();
    const QStringList kept = {"<i|1|i> <n|10k|n>", "typed"};
    Ui(*mainF).StanIloscM->setPlainText(kept.join('\n'));
    // The quote opens in row 3 and nothing closes it, so the rest of the file belongs to that
    // field. The message has to name row 3, where the quote opened, and not the last row.
    const QString unclosed = Write("PLYTKA.CSV", "Value,Qty\n10k,1\n\"LM358,2\n100nF,3\n");
    Load(unclosed);
    Load(Write("bez_ilosci.csv", "Value,Footprint\n10k,0603\n"));
    Load(Write("pusta.csv", "Value,Qty\r\n\r\n"));
    EXPECT_EQ(Memo(), kept);
    ASSERT_EQ(platform.boxes.size(), 3u);
    for (const auto& box : platform.boxes) {
        EXPECT_EQ(box.kind, Kind::Error);
        EXPECT_EQ(box.title, QString::fromUtf8("Błąd"));
        EXPECT_TRUE(box.hasOwner);
    }
    EXPECT_EQ(platform.boxes[0].text,
              QString::fromUtf8("Nie można wczytać listy części z pliku „") + unclosed +
                  QString::fromUtf8("”: cudzysłów otwarty w wierszu 3 nie został zamknięty.\n"
                                    "Lista edycji nie została zmieniona."));
    // Value and Footprint give neither a quantity nor references that could be counted instead,
    // and the message lists the headings accepted for both.
    EXPECT_TRUE(platform.boxes[1].text.contains(
        QString::fromUtf8("nagłówek nie ma kolumny z ilością (Qty, Quantity, Qnty, Quantity Per "
                          "PCB, Ilość, Ilosc, Szt lub Sztuk) ani kolumny z oznaczeniami "
                          "elementów (Reference, References, Refs, Ref, Designator, "
                          "Designators lub Oznaczenie).")))
        << platform.boxes[1].text.toStdString();
    EXPECT_TRUE(platform.boxes[2].text.contains(
        QString::fromUtf8("pod nagłówkiem nie ma żadnego wiersza z częściami.")));
}

// With boxes switched off, a good list still loads and a bad one is still refused. The memo
// keeping its three lines is then the only sign of the refusal.
TEST_F(ScriptedBomLoadTest, BoxesClearedLoadAndRefuseSilently) {
    Open(false);
    Load(Write("plytka.csv", KiCadBom));
    EXPECT_EQ(Memo().size(), 3);
    Load(Write("zla.csv", "Reference,Footprint\nR1,0603\n"));
    EXPECT_EQ(Memo().size(), 3);
    EXPECT_TRUE(platform.boxes.empty());
}

// ---- Parts lists as tools publish them --------------------------------------

TEST_F(ScriptedBomLoadTest, PublishedListsGiveOneLinePerPart) {
    Open();
    struct Published {
        const char* file;
        const std::string& bytes;
        // The lines expected in the memo, the sum of their counts, and the rows skipped because
        // they name no part.
        int lines, pieces, unnamed;
    };
    const Published lists[] = {{"plytka_pcb.csv", test::PcbEditorBom, 6, 12, 1},
                               {"zasilacz.csv", test::KiCadGroupedBom, 6, 9, 0},
                               {"lcsc.csv", test::EasyEdaBom, 7, 11, 0},
                               {"zamowienie.csv", test::DistributorBom, 6, 10, 0}};
    for (const Published& list : lists) {
        SCOPED_TRACE(list.file);
        // Cleared for each list, so that the size check and boxes[0] below speak of this load
        // alone.
        platform.boxes.clear();
        Load(Write(list.file, list.bytes));
        EXPECT_EQ(Memo().size(), list.lines);
        EXPECT_EQ(test::Pieces(Memo()), list.pieces);
        ASSERT_EQ(platform.boxes.size(), 1u);
        // The reason line has its count of 1 written in, which fits because no list here has more
        // than one unnamed row. A list with two would need the count passed in.
        EXPECT_EQ(
            platform.boxes[0].text,
            QString::fromUtf8("Wczytano listę części z pliku „%1”.\n"
                              "Wiersze zamienione na linie listy edycji: %2\n"
                              "Wiersze pominięte: %3%4")
                .arg(list.file)
                .arg(list.lines)
                .arg(list.unnamed)
                .arg(list.unnamed > 0 ? QString::fromUtf8("\n – bez nazwy części: 1") : QString()));
    }
}

// The kinds of the EasyEDA list, each with its pieces on hand and used; the
// connector is known by the device name in its synonyms.
std::vector<std::string> EasyEdaStock(const std::array<std::pair<const char*, const char*>, 7>& n) {
    // The pairs are matched to kinds by position, so a kind added or moved here needs the same
    // change in both calls below, the stock before and the stock expected after.
    return {KindLine("100nF", n[0].first, n[0].second, "kondensator", "", "0,05"),
            KindLine("10k", n[1].first, n[1].second, "rezystor", "", "0,01"),
            KindLine("120", n[2].first, n[2].second, "rezystor", "", "0,01"),
            KindLine(Cp("4.7µH"), n[3].first, n[3].second, Cp("dławik"), "", "0,3"),
            KindLine("AMS1117-3.3", n[4].first, n[4].second, "stabilizator", "", "0,4"),
            KindLine("SS34", n[5].first, n[5].second, "dioda Schottky", "", "0,1"),
            KindLine("Goldpin 1x4", n[6].first, n[6].second, "HDR-M-2.54_1x4", "", "0,2")};
}

// Values with ohm and Greek mu signs, and parts named by their part number or
// device, find the stock's kinds; the take changes each kind once.
TEST_F(ScriptedBomLoadTest, EasyEdaListTakenFromTheStock) {
    // 100nF and AMS1117-3.3 have exactly as many pieces as the list wants, 3 and 1, so a stock
    // that is just enough must pass as covered.
    OpenOn(EasyEdaStock(
        {{{"3", "0"}, {"50", "0"}, {"10", "0"}, {"5", "0"}, {"1", "0"}, {"4", "0"}, {"10", "0"}}}));
    Load(Write("lcsc.csv", test::EasyEdaBom));
    Ui(*mainF).StanAnalizujListeSB->click();
    // No line has <B>. The connector keeps the name from the list, HDR-M-2.54_1x4, though the
    // stock's kind is called Goldpin 1x4.
    EXPECT_EQ(Memo(),
              QStringList({"<i|3|i> <n|100nF|n>", "<i|2|i> <n|10k|n>", "<i|1|i> <n|120|n>",
                           QString::fromUtf8("<i|1|i> <n|4.7µH|n>"), "<i|1|i> <n|AMS1117-3.3|n>",
                           "<i|1|i> <n|SS34|n>", "<i|2|i> <n|HDR-M-2.54_1x4|n>"}));
    // No answer is queued: with nothing short the take asks no question, and the three boxes
    // counted below are the load, the analysis and the take.
    Ui(*mainF).StanZabierzListaSB->click();
    EXPECT_TRUE(Memo().isEmpty());
    EXPECT_EQ(lines.packed(), EasyEdaStock({{{"0", "3"},
                                             {"48", "2"},
                                             {"9", "1"},
                                             {"4", "1"},
                                             {"0", "1"},
                                             {"3", "1"},
                                             {"8", "2"}}}));
    ASSERT_EQ(platform.boxes.size(), 3u);
    EXPECT_EQ(platform.boxes[1].text,
              QString::fromUtf8("Analiza listy elementów została zakończona pomyslnie. Wszystkie "
                                "rodzaje elementów zostały odnalezione."));
    EXPECT_EQ(platform.boxes[2].title, "Zabieranie");
}

// ---- The real dialog and box ------------------------------------------------

// Runs the check on the next modal widget of the type once it is up; after
// five seconds without it, fails and closes whatever is modal instead, so the
// test ends. The owner deletes the waiting timer if no event loop does.
template <class W> void WhenShown(QObject* owner, std::function<void(W*)> check) {
    // The first tick comes only after this function has returned, so the lambda holds copies of
    // the timer pointer, the clock and the check.
    auto* timer = new QTimer(owner);
    QElapsedTimer waited;
    waited.start();
    QObject::connect(timer, &QTimer::timeout, [=] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* shown = qobject_cast<W*>(modal);
        if (!shown && waited.elapsed() < 5000) return;
        // Stopped before the check runs, because the check may enter another event loop in which
        // the timer would fire again. It is deleted later, not at once, since it is still emitting
        // the signal that runs this lambda.
        timer->stop();
        timer->deleteLater();
        if (shown) return check(shown);
        ADD_FAILURE() << "no " << W::staticMetaObject.className()
                      << " shown; modal: " << (modal ? modal->metaObject()->className() : "none");
        // Closing the stray modal widget ends the loop its caller is blocked in, so the test goes
        // on to its own checks.
        if (modal) modal->close();
    });
    timer->start(10);
}

TEST_F(BomLoadTest, RealDialogOffersTheFiltersAndTheRealBoxReports) {
    Open();
    mainF->show();
    Write("plytka.csv", KiCadBom);
    std::optional<QStringList> filters;
    QString selectedFilter;
    // Armed before the click on the load button, which does not return until the dialog and the
    // box after it are closed.
    WhenShown<QFileDialog>(mainF.get(), [&](QFileDialog* dialog) {
        filters = dialog->nameFilters();
        selectedFilter = dialog->selectedNameFilter();
        // In the file's folder, its name typed and opened, as a user would.
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        // fileNameEdit is the name field of Qt's own dialog; a native one has no such child.
        ASSERT_TRUE(name && buttons);
        dialog->setDirectory(dir.path());
        QTest::keyClicks(name, "plytka.csv");
        buttons->button(QDialogButtonBox::Open)->click();
        // The file dialog's loop ends only after this handler returns, so the message box comes
        // later and there is still time to wait for it. The closing file dialog is of another type
        // and is passed over.
        WhenShown<QMessageBox>(mainF.get(), [&](QMessageBox* box) {
            EXPECT_EQ(box->windowTitle(), "Wczytywanie listy");
            EXPECT_EQ(box->text(), Loaded);
            EXPECT_EQ(box->icon(), QMessageBox::Information);
            box->button(QMessageBox::Ok)->click();
        });
    });
    Ui(*mainF).StanZPlikuSB->click();
    // Still empty if the dialog never came up, so this has to be checked before the value is read.
    ASSERT_TRUE(filters);
    EXPECT_EQ(*filters, (QStringList{"txt (*.txt)", QString::fromUtf8("Lista części CSV (*.csv)"),
                                     "Wszystkie pliki (*)"}));
    // The txt filter is the one preselected, and the CSV file opens all the same because its name
    // was typed.
    EXPECT_EQ(selectedFilter, "txt (*.txt)");
    EXPECT_EQ(Memo(),
              (QStringList{"<i|3|i> <n|100nF|n>", "<i|2|i> <n|10k|n>", "<i|2|i> <n|LM358|n>"}));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
