// The search's ways beyond the text as typed, in the real window: each
// setting read from the stock file, the text typed into the search field.
#include "app/ui/MainForm.h"
#include "store/codepage.h"
#include "store/tagged.h"
#include "support/MainWindow.h"
#include "support/TestFiles.h"
#include "support/WindowControls.h"
#include "widgets/KindListBox.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace wm;
using wm::test::Cp;
using wm::test::Ui;

#ifdef WARMELIO_SEARCH_IN_PLACE
// Built once more with every stock, however small, searched in its lines.
const bool SearchedInPlace = (SearchText::SetInPlaceFrom(0), true);
#endif

namespace {

// Kinds named in other forms than the texts typed below.
const std::vector<std::string> Kinds = {
    KindLine("Rezystor 4,7k", "5", "0", "opornik", "", "0,03"),
    KindLine("R 4700 0,25W", "1", "0", "", "", "0,01"),
    KindLine("Kondensator 0,1uF", "10", "0", "ceramiczny", "", "0,1"),
    KindLine("Cewka 100nH", "2", "0", "", "", "0,5"),
    KindLine(Cp("Łącznik krańcowy"), "1", "0", "", "", "2"),
    KindLine(Cp("Żarówka 12V"), "1", "0", "", "", "1"),
    KindLine("Dioda 1N4148", "30", "0", "", "", "0,05"),
    KindLine("Uklad 4k7 i lacznik", "1", "0", "", "", "0"),
};

struct TypedCase {
    const char* name;
    const char* typed;
    bool withoutPolish;
    bool values;
    std::vector<const char*> entries;
};

std::ostream& operator<<(std::ostream& out, const TypedCase& c) {
    return out << c.name;
}

class TypedSearch : public test::MainWindowTest<>,
                    public ::testing::WithParamInterface<TypedCase> {};

TEST_P(TypedSearch, ListsTheKindsFoundAtEveryKeystroke) {
    const TypedCase& c = GetParam();
    test::TestStock stock(Kinds);
    stock.DynamicSearch(true).SearchWithoutPolish(c.withoutPolish).RecognizeValues(c.values);
    Open(stock);
    mainF->show();
    QApplication::setActiveWindow(mainF.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(mainF.get()));
    Ui(*mainF).SzukajE->setFocus();
    // Key by key; a Polish letter as a keyboard's layout types it, with no
    // key code of its own.
    for (const QChar key : QString::fromUtf8(c.typed)) {
        if (key.unicode() < 128)
            QTest::keyClick(Ui(*mainF).SzukajE, key.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, Ui(*mainF).SzukajE, Qt::Key_unknown, QString(key),
                                Qt::NoModifier);
    }
    ASSERT_EQ(Ui(*mainF).SzukajE->text(), QString::fromUtf8(c.typed));
    std::vector<std::string> expected;
    for (const char* entry : c.entries)
        expected.push_back(Cp(entry));
    EXPECT_EQ(Entries(), expected);
    test::KeepPicture(mainF.get(), GetParam().name);
    // The first kind found is the one shown.
    if (!expected.empty()) {
        EXPECT_EQ(Ui(*mainF).NazwaRodzajE->text().toStdString(), c.entries[0]);
    }
    // Erased, the whole list comes back.
    Ui(*mainF).SzukajE->selectAll();
    QTest::keyClick(Ui(*mainF).SzukajE, Qt::Key_Backspace);
    EXPECT_EQ(Entries().size(), Kinds.size());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, TypedSearch,
    ::testing::Values(
        // Both off: the text as typed, in names and synonyms, case ignored.
        TypedCase{"ValueOffAsTyped", "4k7", false, false, {"Uklad 4k7 i lacznik"}},
        TypedCase{"NoPolishOffAsTyped", "lacznik", false, false, {"Uklad 4k7 i lacznik"}},
        TypedCase{"ZarowkaOff", "zarowka", false, false, {}},
        TypedCase{"ValueOn",
                  "4k7",
                  false,
                  true,
                  {"R 4700 0,25W", "Rezystor 4,7k", "Uklad 4k7 i lacznik"}},
        TypedCase{"NanoOn", "100n", false, true, {"Cewka 100nH", "Kondensator 0,1uF"}},
        TypedCase{"NanoFaradOn", "100nF", false, true, {"Kondensator 0,1uF"}},
        TypedCase{"ValueOnAloneDoesNotFold", "lacznik", false, true, {"Uklad 4k7 i lacznik"}},
        TypedCase{
            "NoPolishOn", "lacznik", true, false, {"Łącznik krańcowy", "Uklad 4k7 i lacznik"}},
        TypedCase{"NoPolishOnCapitals", "ZAROWKA", true, false, {"Żarówka 12V"}},
        TypedCase{"PolishTypedRequired", "łacznik", true, true, {}},
        TypedCase{
            "BothOn", "4k7", true, true, {"R 4700 0,25W", "Rezystor 4,7k", "Uklad 4k7 i lacznik"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
