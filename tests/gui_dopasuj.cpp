// Lists that learn: "Dopasuj" of the edit-list panel on a KiCad parts list
// whose values the stock names in other forms, F8 and the codes' counts.
#include "app/ui/MainForm.h"
#include "catalogue/stockchanges.h"
#include "stock/editlist_text.h"
#include "stock/ui/DopasujDialog.h"
#include "store/tagged.h"
#include "support/MainWindow.h"
#include "support/ScriptedPlatform.h"
#include "support/TestFiles.h"
#include "support/WindowControls.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

using namespace wm;
using wm::test::Cp;
using wm::test::ScriptedPlatform;
using wm::test::Ui;
using Kind = ScriptedPlatform::Kind;

namespace {

// KiCad's export grouped by value, as a design names its parts.
const std::string KiCadBom =
    "\"Reference\",\"Value\",\"Datasheet\",\"Footprint\",\"Qty\",\"DNP\"\r\n"
    "\"C1,C2,C3\",\"100nF\",\"~\",\"Capacitor_SMD:C_0603_1608Metric\",\"3\",\"\"\r\n"
    "\"R1,R2\",\"10k\",\"~\",\"Resistor_SMD:R_0603_1608Metric\",\"2\",\"\"\r\n"
    "\"R3\",\"4k7\",\"~\",\"Resistor_SMD:R_0603_1608Metric\",\"1\",\"\"\r\n"
    "\"U1\",\"NE555\",\"~\",\"Package_DIP:DIP-8\",\"1\",\"\"\r\n"
    "\"SW1\",\"Lacznik\",\"~\",\"Button_Switch_THT:SW_PUSH_6mm\",\"1\",\"\"\r\n";

// The stock names the same parts in its own ways; two kinds hold 10k.
std::vector<std::string> Stock() {
    return {KindLine("Kondensator ceramiczny 0,1uF", "20", "0", "", "", "0,05"),
            KindLine("Rezystor 10 kOhm 0,25W", "50", "0", "opornik", "", "0,01"),
            KindLine("Potencjometr 10k", "3", "0", "", "", "1,5"),
            KindLine("Rezystor 4,7k", "50", "0", "", "", "0,01"),
            KindLine(Cp("Układ scalony NE555 DIP8"), "4", "0", "timer", "", "1,2"),
            KindLine(Cp("Łącznik"), "2", "0", "", "", "0,8")};
}

class DopasujTest : public test::MainWindowTest<test::QtPlatform> {
protected:
    void SetUp() override {
        MainWindowTest::Open(Stock(), true);
        Ui(*mainF).EdytujStanyP->show();
        mainF->show();
        QApplication::setActiveWindow(mainF.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(mainF.get()));
        path = dir.path() + "/plytka.csv";
        test::WriteBytes(path, KiCadBom);
    }
    void Load() {
        platform.ChooseFile(path);
        Ui(*mainF).StanZPlikuSB->click();
    }
    QStringList Memo() const { return SplitMemoText(Ui(*mainF).StanIloscM->toPlainText()); }
    // Clicks Dopasuj and, once its dialog is up, runs act on it.
    void Dopasuj(const std::function<void(DopasujDialog&)>& act) {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<DopasujDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            seen = true;
            test::KeepPicture(dialog, "dopasuj");
            act(*dialog);
        });
        Ui(*mainF).StanDopasujSB->click();
        EXPECT_TRUE(seen) << "the dialog was not shown";
    }
    static QString Name(const char* prefix, int row) {
        return QString("%1%2").arg(prefix).arg(row);
    }

    ScriptedPlatform platform;
    QString path;
};

TEST_F(DopasujTest, KiCadBomLearnsTheStocksNamesAndMatchesAtOnceWhenLoadedAgain) {
    Load();
    platform.boxes.clear();
    Dopasuj([&](DopasujDialog& d) {
        // One row for each line.
        std::vector<QString> names;
        for (QLabel* label : d.findChildren<QLabel*>())
            if (label->objectName().startsWith("DopasujNazwaL")) names.push_back(label->text());
        EXPECT_EQ(names, (std::vector<QString>{"100nF", "10k", "4k7", "NE555", "Lacznik"}));
        auto* tenK = d.findChild<QComboBox*>(Name("DopasujRodzajCB", 1));
        ASSERT_NE(tenK, nullptr);
        ASSERT_EQ(tenK->count(), 3) << "two kinds hold 10k, and leaving the line as it is";
        EXPECT_EQ(tenK->itemText(0), "Potencjometr 10k");
        EXPECT_EQ(tenK->itemText(1), "Rezystor 10 kOhm 0,25W");
        // The user picks the resistor with the keyboard.
        tenK->setFocus();
        QTest::keyClick(tenK, Qt::Key_Down);
        EXPECT_EQ(tenK->currentIndex(), 1);
        for (QCheckBox* box : d.findChildren<QCheckBox*>())
            EXPECT_TRUE(box->isChecked()) << "a synonym is added unless the user says no";
        d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    // The lines now name the kinds, and the analysis that followed found them
    // all: the box says so, no line is marked.
    EXPECT_EQ(Memo(),
              (QStringList{QString::fromUtf8("<i|3|i> <n|Kondensator ceramiczny 0,1uF|n>"),
                           "<i|2|i> <n|Rezystor 10 kOhm 0,25W|n>", "<i|1|i> <n|Rezystor 4,7k|n>",
                           QString::fromUtf8("<i|1|i> <n|Układ scalony NE555 DIP8|n>"),
                           QString::fromUtf8("<i|1|i> <n|Łącznik|n>")}));
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].title, QString::fromUtf8("Analiza Zakończona"));
    EXPECT_EQ(Ui(*mainF).StanKodyL->text(), "");
    EXPECT_EQ(lines.packed(),
              (std::vector<std::string>{
                  KindLine("Kondensator ceramiczny 0,1uF", "20", "0", "100nF", "", "0,05"),
                  KindLine("Rezystor 10 kOhm 0,25W", "50", "0", "opornik, 10k", "", "0,01"),
                  KindLine("Potencjometr 10k", "3", "0", "", "", "1,5"),
                  KindLine("Rezystor 4,7k", "50", "0", "4k7", "", "0,01"),
                  KindLine(Cp("Układ scalony NE555 DIP8"), "4", "0", "timer, NE555", "", "1,2"),
                  KindLine(Cp("Łącznik"), "2", "0", "Lacznik", "", "0,8")}));

    // Loaded again, the list as the design names its parts matches with no
    // dialog.
    Load();
    EXPECT_EQ(Memo().first(), "<i|3|i> <n|100nF|n>");
    platform.boxes.clear();
    Ui(*mainF).StanAnalizujListeSB->click();
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].title, QString::fromUtf8("Analiza Zakończona"));
    EXPECT_FALSE(Ui(*mainF).StanIloscM->toPlainText().contains("<L>"));
    EXPECT_EQ(Ui(*mainF).StanKodyL->text(), "");

    // The synonyms came as one step: one undo takes all of them back.
    Ui(*mainF).CofnijSB->click();
    EXPECT_EQ(lines.packed(), Stock());
}

TEST_F(DopasujTest, WithoutTheSynonymOnlyTheLineIsRenamed) {
    Ui(*mainF).StanIloscM->setPlainText("<i|1|i> <n|ne555|n>");
    Dopasuj([&](DopasujDialog& d) {
        auto* synonym = d.findChild<QCheckBox*>(Name("DopasujSynonimB", 0));
        ASSERT_NE(synonym, nullptr);
        synonym->click();
        d.accept();
    });
    EXPECT_EQ(Memo(), QStringList{QString::fromUtf8("<i|1|i> <n|Układ scalony NE555 DIP8|n>")});
    EXPECT_EQ(lines.packed(), Stock());
}

TEST_F(DopasujTest, CancelChangesNothingAndNoOfferSaysSo) {
    Load();
    const QStringList loaded = Memo();
    Dopasuj([](DopasujDialog& d) { d.reject(); });
    EXPECT_EQ(lines.packed(), Stock());
    EXPECT_FALSE(mainF->Document().Changes().CanUndo());
    // Only the analysis's codes, the names as loaded.
    EXPECT_EQ(Memo().size(), loaded.size());
    EXPECT_EQ(Ui(*mainF).StanKodyL->text(), "L: 5");

    // A line no kind fits.
    Ui(*mainF).StanIloscM->setPlainText("<i|1|i> <n|Conn_01x03|n>");
    platform.boxes.clear();
    Ui(*mainF).StanDopasujSB->click();
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].kind, Kind::Info);
    EXPECT_EQ(platform.boxes[0].title, "Dopasowanie");
}

TEST_F(DopasujTest, F8GoesToTheNextLineWithACodeAndShiftF8Back) {
    Ui(*mainF).StanIloscM->setPlainText(
        "<i|1|i> <n|Rezystor 4,7k|n>\n<L><i|1|i> <n|x|n>\n<i|1|i> <n|Rezystor 4,7k|n>\n"
        "<B><i|99|i> <n|Potencjometr 10k|n>\n<I><i|a|i> <n|y|n>");
    EXPECT_EQ(Ui(*mainF).StanKodyL->text(), "L: 1, B: 1, I: 1");
    QPlainTextEdit* memo = Ui(*mainF).StanIloscM;
    memo->setFocus();
    const auto line = [&] { return memo->textCursor().blockNumber(); };
    QTest::keyClick(memo, Qt::Key_F8);
    EXPECT_EQ(line(), 1);
    QTest::keyClick(memo, Qt::Key_F8);
    EXPECT_EQ(line(), 3);
    QTest::keyClick(memo, Qt::Key_F8);
    EXPECT_EQ(line(), 4);
    QTest::keyClick(memo, Qt::Key_F8);
    EXPECT_EQ(line(), 1) << "round to the first";
    QTest::keyClick(memo, Qt::Key_F8, Qt::ShiftModifier);
    EXPECT_EQ(line(), 4);
    QTest::keyClick(memo, Qt::Key_F8, Qt::ShiftModifier);
    EXPECT_EQ(line(), 3);
    // From the panel's other field too, which gives the memo the focus.
    Ui(*mainF).DoCzegoE->setFocus();
    QTest::keyClick(Ui(*mainF).DoCzegoE, Qt::Key_F8);
    EXPECT_EQ(line(), 4);
    EXPECT_TRUE(memo->hasFocus());
    EXPECT_EQ(memo->toPlainText().count('\n'), 4) << "the keys type nothing";
}

// The controls added beside the edit list's own (the window's small buttons
// over its title included) overlap neither each other nor the panel's own
// controls but its title, at the smallest window and a larger one.
TEST_F(DopasujTest, NewControlsLeaveThePanelsOwnInPlace) {
    const test::WindowControls& ui = Ui(*mainF);
    EXPECT_EQ(ui.StanDopasujSB->accessibleName(),
              QString::fromUtf8("Dopasowuje linie oznaczone <L> do rodzajów z magazynu i uczy "
                                "rodzaje ich nazw"));
    // A line as an analysis leaves it: its code counted in the title.
    ui.StanIloscM->setPlainText("<L><i|1|i> <n|x|n>");
    for (const QSize size : {QSize(680, 430), QSize(1100, 700)}) {
        mainF->resize(size);
        QApplication::processEvents();
        QWidget* panel = ui.EdytujStanyP;
        // All in the window's coordinates: the small buttons are the window's.
        const auto inPanel = [&](QWidget* w) {
            return QRect(w->mapTo(mainF.get(), QPoint(0, 0)), w->size());
        };
        std::vector<QWidget*> added = {ui.StanDopasujSB, ui.DoCzegoE,     ui.LiczbaPlytekE,
                                       ui.LiczbaPlytekL, ui.CofnijSB,     ui.PonowSB,
                                       ui.HistoriaSB,    ui.DoKupieniaSB, ui.EksportCsvSB,
                                       ui.ImportCsvSB,   ui.StanUtworzSB};
        if (ui.StanKodyL->isVisible()) added.push_back(ui.StanKodyL);
        // The CSV buttons are off in this view: its number of boards is there.
        std::erase_if(added, [](QWidget* w) { return w->isHidden(); });
        const std::vector<QWidget*> own = {
            ui.StanIloscM,   ui.StanDodajListaSB,    ui.StanZabierzListaSB, ui.StanAnalizujListeSB,
            ui.StanZPlikuSB, ui.StanuElementWstawSB, ui.StanyOknoWyczyscSB, ui.StanyOK};
        const int caption = ui.Label4->fontMetrics().horizontalAdvance(ui.Label4->text());
        const QRect label = inPanel(ui.Label4);
        const QRect captionText(label.center().x() - caption / 2, label.y(), caption,
                                label.height());
        for (size_t i = 0; i < added.size(); ++i) {
            const QRect r = inPanel(added[i]);
            const std::string name = added[i]->objectName().toStdString();
            if (r.isEmpty()) continue; // a note field squeezed out of a narrow panel
            EXPECT_TRUE(panel->geometry().contains(r)) << name << " at " << size.width();
            EXPECT_FALSE(r.intersects(captionText)) << name << " at " << size.width();
            for (QWidget* other : own)
                EXPECT_FALSE(r.intersects(inPanel(other)))
                    << name << " over " << other->objectName().toStdString();
            for (size_t j = i + 1; j < added.size(); ++j)
                EXPECT_FALSE(r.intersects(inPanel(added[j])))
                    << name << " over " << added[j]->objectName().toStdString();
        }
    }
    // The counts find room once the panel is wide enough.
    EXPECT_TRUE(ui.StanKodyL->isVisible());
}

} // namespace
