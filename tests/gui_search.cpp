/*
 * Drives the main window's search with key presses and clicks, and checks which kinds the list
 * shows, what is selected and where the focus goes. Each test first puts a stock file on disk and
 * opens the window on it; the search then narrows only the list, while the lines in memory stay
 * whole. With DynamicSearch on, a change of the field's text filters at once; otherwise the button
 * or Enter has to start it. The last test types into a large stock, compares the number of entries
 * with a separate scan after each key, and prints timings.
 */
#include "app/ui/MainForm.h"
#include "store/codepage.h"
#include "store/settings.h"
#include "store/stockfile.h"
#include "store/tagged.h"
#include "support/MainWindow.h"
#include "support/ScriptedPlatform.h"
#include "support/TestFiles.h"
#include "support/WindowControls.h"
#include "widgets/KindListBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <gtest/gtest.h>
#include <memory>

using namespace wm;
using wm::test::ScriptedPlatform;
using wm::test::Ui;

#ifdef WARMELIO_SEARCH_IN_PLACE
// Built once more with every stock, however small, searched in its lines.
const bool SearchedInPlace = (SearchText::SetInPlaceFrom(0), true);
#endif

namespace {

// Chosen so that one text hits in different ways: "rez" is in two names, in different case, and in
// Dioda only through its synonym.
const std::vector<std::string> Kinds = {
    KindLine("Rezystor 1k", "5", "0", "opornik", "", "0,03"),
    KindLine("REZONATOR kwarcowy", "1", "0", "kwarc", "", "2"),
    KindLine("Kondensator 100nF", "10", "0", "C100n", "", "0,1"),
    KindLine("Dioda", "3", "0", "Rezystancja zero", "", "0,2"),
};
// In the order the list shows them, which is not the order of the stock above.
const std::vector<std::string> AllEntries = {"Dioda", "Kondensator 100nF", "REZONATOR kwarcowy",
                                             "Rezystor 1k"};

// The main window on four kinds, shown and active so that focus moves count.
class SearchTest : public test::MainWindowTest<> {
protected:
    void Open(bool dynamicSearch) {
        test::TestStock stock(Kinds);
        stock.ShowErrors(true).AskConfirm(true).ShowStats(true).DynamicSearch(dynamicSearch);
        // The base class's Open is named in full because this one hides it.
        MainWindowTest::Open(stock);
        ASSERT_TRUE(platform.boxes.empty());
        mainF->show();
        // Qt reports hasFocus only for a widget in the active window, so without this and the wait
        // below the focus checks would fail whatever the program did.
        QApplication::setActiveWindow(mainF.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(mainF.get()));
    }
};

TEST_F(SearchTest, ButtonNarrowsTheListSelectsAndShowsTheFirst) {
    Open(false);
    // The focus starts away from both the field and the list, so that the later check can tell
    // whether the button moved it.
    Ui(*mainF).InfoM->setFocus();
    // The blanks and capitals must not matter: it finds the same kinds as "rez" would.
    Ui(*mainF).SzukajE->setText(" REZ ");
    EXPECT_EQ(Entries(), AllEntries) << "typing alone does not search";
    Ui(*mainF).SzukajSB->click();
    EXPECT_EQ(Entries(), (std::vector<std::string>{"Dioda", "REZONATOR kwarcowy", "Rezystor 1k"}));
    EXPECT_EQ(Ui(*mainF).CzesciLB->ItemIndex(), 0);
    const QString details = Ui(*mainF).InfoM->toPlainText();
    EXPECT_TRUE(details.startsWith("Dioda\n")) << details.toStdString();
    EXPECT_TRUE(details.contains(QString::fromUtf8("Rodzaje elementów: 4")))
        << "statistics describe the whole stock";
    // Searching hides entries but removes nothing from the stock.
    EXPECT_EQ(lines.packed(), Kinds);
    EXPECT_TRUE(Ui(*mainF).InfoM->hasFocus()) << "the button leaves the focus where it was";

    // With no match there is nothing to select, so the index is -1 and the details are emptied
    // rather than left on the last kind.
    Ui(*mainF).SzukajE->setText("xyz");
    Ui(*mainF).SzukajSB->click();
    EXPECT_EQ(Ui(*mainF).CzesciLB->Count(), 0);
    EXPECT_EQ(Ui(*mainF).CzesciLB->ItemIndex(), -1);
    EXPECT_TRUE(Ui(*mainF).InfoM->toPlainText().isEmpty());

    // Blanks alone are trimmed to an empty text, which every kind matches.
    Ui(*mainF).SzukajE->setText("  ");
    Ui(*mainF).SzukajSB->click();
    EXPECT_EQ(Entries(), AllEntries);
    EXPECT_EQ(Ui(*mainF).CzesciLB->ItemIndex(), 0);
}

TEST_F(SearchTest, EnterInTheSearchFieldSearchesAndMovesToTheList) {
    Open(false);
    Ui(*mainF).SzukajE->setFocus();
    QTest::keyClicks(Ui(*mainF).SzukajE, "kon");
    EXPECT_EQ(Ui(*mainF).SzukajE->text(), "kon") << "other characters reach the field";
    EXPECT_EQ(Entries(), AllEntries);
    EXPECT_TRUE(Ui(*mainF).SzukajE->hasFocus());
    // DynamicSearch is off, so the list changes only now. Unlike the button, Enter also hands the
    // focus to the list.
    QTest::keyClick(Ui(*mainF).SzukajE, Qt::Key_Return);
    EXPECT_EQ(Entries(), std::vector<std::string>{"Kondensator 100nF"});
    EXPECT_TRUE(Ui(*mainF).CzesciLB->hasFocus());
}

TEST_F(SearchTest, DynamicSearchFiltersAtEveryChange) {
    Open(true);
    Ui(*mainF).SzukajE->setFocus();
    // A single r still fits all four: Kondensator ends in one, and Dioda has it in its synonym.
    QTest::keyClick(Ui(*mainF).SzukajE, 'r');
    EXPECT_EQ(Entries(), (std::vector<std::string>{"Dioda", "Kondensator 100nF",
                                                   "REZONATOR kwarcowy", "Rezystor 1k"}));
    QTest::keyClicks(Ui(*mainF).SzukajE, "ez");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"Dioda", "REZONATOR kwarcowy", "Rezystor 1k"}));
    // "rezy" drops REZONATOR, while Dioda stays because of "Rezystancja zero".
    QTest::keyClick(Ui(*mainF).SzukajE, 'y');
    EXPECT_EQ(Entries(), (std::vector<std::string>{"Dioda", "Rezystor 1k"}));
    EXPECT_TRUE(Ui(*mainF).SzukajE->hasFocus()) << "typing keeps the focus in the field";
    EXPECT_EQ(Ui(*mainF).NazwaRodzajE->text(), "Dioda");
}

struct ListEnterCase {
    const char* name;
    bool dynamicSearch;
    bool barShown;
    // What the list shows afterwards: everything, or still the narrowed list.
    bool fullList;
};

// PrintToStringParamName builds the test's name from this output, so the names may hold only
// letters, digits and underscores.
std::ostream& operator<<(std::ostream& out, const ListEnterCase& c) {
    return out << c.name;
}

class ListEnterTest : public SearchTest, public ::testing::WithParamInterface<ListEnterCase> {};

TEST_P(ListEnterTest, EnterInTheListJumpsToAnEmptiedSearchField) {
    const ListEnterCase& c = GetParam();
    Open(c.dynamicSearch);
    // The click makes the narrowed list the same for all cases, whether or not setting the text
    // has already filtered it.
    Ui(*mainF).SzukajE->setText("kond");
    Ui(*mainF).SzukajSB->click();
    ASSERT_EQ(Ui(*mainF).CzesciLB->Count(), 1);
    // With the bar hidden there is no field to jump to, so Enter must leave the text, the focus
    // and the list as they are.
    if (!c.barShown) Ui(*mainF).SzukajP->hide();
    Ui(*mainF).CzesciLB->setFocus();
    QTest::keyClick(Ui(*mainF).CzesciLB, Qt::Key_Return);
    EXPECT_EQ(Ui(*mainF).SzukajE->text(), c.barShown ? "" : "kond");
    EXPECT_EQ(Ui(*mainF).SzukajE->hasFocus(), c.barShown);
    // Emptying the field counts as a change of text, so DynamicSearch brings all kinds back;
    // without it the list stays narrowed although the field is empty.
    EXPECT_EQ(Entries(), c.fullList ? AllEntries : std::vector<std::string>{"Kondensator 100nF"});
}

INSTANTIATE_TEST_SUITE_P(
    List, ListEnterTest,
    ::testing::Values(ListEnterCase{"DynamicSearchBringsTheFullListBack", true, true, true},
                      ListEnterCase{"WithoutDynamicSearchListStaysNarrowed", false, true, false},
                      ListEnterCase{"HiddenSearchBarNothingHappens", true, false, false}),
    ::testing::PrintToStringParamName());

TEST_F(SearchTest, EnterInTheListWithAnEmptyFieldRunsNoSearch) {
    Open(true);
    // The field is empty before Enter is pressed, so emptying it again changes no text and starts
    // no filter.
    Ui(*mainF).SzukajE->clear();
    // A narrowed list that no search text explains: only a search could change it.
    Ui(*mainF).CzesciLB->SetSortedEntries({"Dioda"});
    QTest::keyClick(Ui(*mainF).CzesciLB, Qt::Key_Return);
    EXPECT_EQ(Entries(), std::vector<std::string>{"Dioda"});
}

// ---- speed on a large stock -----------------------------------------------------

// Many kinds shaped like a hobbyist's: values, packages and serial numbers in
// names, synonyms with other spellings.
std::vector<std::string> LargeStock(int count) {
    // Each pattern takes exactly three ints, so the one snprintf call below fits them all.
    static const char* const families[] = {
        "Rezystor %d,%dk 0,25W nr %d", "Kondensator ceramiczny %d,%dnF nr %d",
        "Tranzystor BC%d%d7 nr %d", "Dioda LED %d,%dmm nr %d", "Układ NE%d%d5 DIP8 nr %d"};
    std::vector<std::string> kinds;
    char name[96];
    char synonyms[96];
    // For i = 101 the pattern is number 1, a is 4 and b is 1: "Kondensator ceramiczny 4,1nF nr
    // 101", with the synonyms "4k1, opornik 4,1, typ 3". The serial number keeps every name
    // different.
    for (int i = 1; i <= count; ++i) {
        const int a = i % 97;
        const int b = i % 10;
        std::snprintf(name, sizeof name, families[i % 5], a, b, i);
        std::snprintf(synonyms, sizeof synonyms, "%dk%d, opornik %d,%d, typ %d", a, b, a, b, i % 7);
        // The name goes through Unicode because one pattern has a Polish letter; the synonyms are
        // plain ASCII and need no conversion.
        kinds.push_back(KindLine(FromUnicode(QString::fromUtf8(name)), "10", "2", synonyms,
                                 "element z odzysku ", "0,1"));
    }
    return kinds;
}

// Counts a line once even if both values match. An empty text is found at position 0 of any value,
// so it counts every line, as the list does once the field is erased.
size_t CountMatches(const LineList& lines, const QString& typed) {
    const std::string wanted = Lower(Trim(FromUnicode(typed)));
    return static_cast<size_t>(
        std::count_if(lines.packed().begin(), lines.packed().end(), [&](std::string_view line) {
            return Lower(TagValue(line, 'n')).find(wanted) != std::string::npos ||
                   Lower(TagValue(line, 's')).find(wanted) != std::string::npos;
        }));
}

// Types a search text key by key with DynamicSearch on, then takes it back
// key by key, and prints how long each keystroke took: the filter with the
// list's refill and the details, and then the repaint. Checks every result
// against a plain scan; asserts nothing about time. WARMELIO_SEARCH_STOCK
// names a stock file to use instead of the generated one.
using SearchSpeed = test::MainWindowTest<>;

TEST_F(SearchSpeed, PrintsKeystrokeTimesOnALargeStock) {
    const QString given = qEnvironmentVariable("WARMELIO_SEARCH_STOCK");
    if (given.isEmpty())
        test::TestStock::NewFile(LargeStock(100000)).Write(Path());
    else
        ASSERT_TRUE(QFile::copy(given, Path()));
    OpenFolder();
    // Set in memory after loading, so it holds for a given stock file too, whatever that file's
    // own setting is.
    mainF->Document().Options().DynamicSearch = true;
    mainF->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mainF.get()));
    Ui(*mainF).SzukajE->setFocus();

    // Wall time counts whatever else the machine is doing; the thread's CPU
    // time does not, so both are printed.
    struct Times {
        std::vector<double> wall, cpu;
    };
    Times filter, paint;
    // Runs one step and adds one wall and one CPU reading, both in milliseconds, so the two
    // vectors keep the same length.
    const auto measure = [](Times& times, auto step) {
        timespec cpu0{}, cpu1{};
        QElapsedTimer wall;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu0);
        wall.start();
        step();
        times.wall.push_back(wall.nsecsElapsed() / 1e6);
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu1);
        // The nanosecond part may be negative and still comes out right: from 1.9 s to 2.1 s gives
        // 1000 - 800 = 200 ms.
        times.cpu.push_back((cpu1.tv_sec - cpu0.tv_sec) * 1e3 +
                            (cpu1.tv_nsec - cpu0.tv_nsec) / 1e6);
    };
    // The key is handled inside press, filter included, while the repaint waits for processEvents;
    // that is what lets the two be timed apart. The comparison comes after both, so its scan is
    // not in the times.
    const auto keystroke = [&](auto press) {
        measure(filter, press);
        measure(paint, [] { QCoreApplication::processEvents(); });
        EXPECT_EQ(static_cast<size_t>(Ui(*mainF).CzesciLB->Count()),
                  CountMatches(lines.lineList(), Ui(*mainF).SzukajE->text()))
            << Ui(*mainF).SzukajE->text().toStdString();
    };
    const QString text = QString::fromUtf8("rezystor 4,7k");
    for (const QChar c : text)
        keystroke([&] { QTest::keyClick(Ui(*mainF).SzukajE, c.toLatin1()); });
    // The 13 characters typed and 13 erased give 26 readings; the last Backspace empties the
    // field, so the full list must be back.
    for (qsizetype i = 0; i < text.size(); ++i)
        keystroke([&] { QTest::keyClick(Ui(*mainF).SzukajE, Qt::Key_Backspace); });
    ASSERT_EQ(Ui(*mainF).CzesciLB->Count(), static_cast<int>(lines.size()));

    // Takes a copy, since it sorts. The first reading stays at index 0, outside the sort; with 26
    // readings the others fill 1 to 25 and index 13 is their median. There must be at least one
    // reading.
    const auto report = [](const char* what, std::vector<double> ms) {
        const double first = ms.front();
        std::sort(ms.begin() + 1, ms.end());
        std::printf("  %s: first %.2f ms; the others median %.2f ms, max %.2f ms\n", what, first,
                    ms[ms.size() / 2], ms.back());
    };
    std::printf("%zu kinds, %zu keystrokes typing and erasing \"%s\"\n", lines.size(),
                filter.wall.size(), text.toStdString().c_str());
    std::printf("filter + list refill + details:\n");
    report("wall", filter.wall);
    report("cpu ", filter.cpu);
    std::printf("repaint afterwards:\n");
    report("wall", paint.wall);
    report("cpu ", paint.cpu);
}

} // namespace
