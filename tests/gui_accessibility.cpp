// The window as assistive technology reads it, through the same accessibility
// interfaces that Qt hands to the platform's bridge: the kind list as a list
// of its entries with their selection, and a name on every control.
#include "about/ui/OProgramieForm.h"
#include "settings/ui/OpcjeForm.h"
#include "store/codepage.h"
#include "store/tagged.h"
#include "support/LargeStock.h"
#include "support/MainWindow.h"

#include <QAccessible>
#include <QCheckBox>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

using namespace wm;
using namespace wm::test;

namespace {

std::string Kind(const char* utf8Name) {
    return KindLine(Cp(utf8Name), "1", "0", "", "", "0");
}

// A row shows the first 1024 characters of a longer name.
const QString LongName = QString::fromUtf8("Łącznik ") + QString(3000, 'k');

QAccessibleInterface* Accessible(QObject* object) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    if (!iface) throw std::logic_error("no accessible interface");
    return iface;
}

// The rows that read as selected and as focused.
struct Marked {
    std::vector<int> selected;
    std::vector<int> focused;
    bool operator==(const Marked&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Marked& marked) {
    out << "selected";
    for (int row : marked.selected)
        out << ' ' << row;
    out << ", focused";
    for (int row : marked.focused)
        out << ' ' << row;
    return out;
}

Marked MarkedRows(QAccessibleInterface* list) {
    Marked marked;
    for (int i = 0; i < list->childCount(); ++i) {
        const QAccessible::State state = list->child(i)->state();
        if (state.selected) marked.selected.push_back(i);
        if (state.focused) marked.focused.push_back(i);
    }
    return marked;
}

// The roles of controls a user works; each must carry a name.
bool IsControl(QAccessible::Role role) {
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::EditableText:
    case QAccessible::List:
    case QAccessible::ListItem:
    case QAccessible::Slider:
        return true;
    default:
        return false;
    }
}

// Walks the tree below iface (the first rows of a list only) and lists its
// controls with no name, by object name and role; counts the controls seen.
void FindNameless(QAccessibleInterface* iface, std::vector<std::string>& nameless, int& controls) {
    if (IsControl(iface->role())) {
        ++controls;
        if (iface->text(QAccessible::Name).isEmpty()) {
            const QObject* object = iface->object();
            nameless.push_back((object ? object->objectName().toStdString() : "(item)") + " role " +
                               std::to_string(iface->role()));
        }
    }
    const int children =
        iface->role() == QAccessible::List ? std::min(iface->childCount(), 3) : iface->childCount();
    for (int i = 0; i < children; ++i)
        FindNameless(iface->child(i), nameless, controls);
}

class Accessibility : public MainWindowTest<> {
protected:
    void SetUp() override {
        Open({Kind("Żarówka 12 V"), Kind("dioda 1N4148"), Kind("Bezpiecznik 2 A"),
              KindLine(FromUnicode(LongName), "1", "0", "", "", "0"),
              Kind("Ćwiczenie z lutowania")});
    }
    KindListBox& list() const { return *ui().CzesciLB; }
    QAccessibleInterface* listIface() const { return Accessible(&list()); }
    QPoint RowCentre(int row) const {
        return list().visualRect(list().model()->index(row, 0)).center();
    }
    void ShowActive() {
        mainF->show();
        mainF->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(mainF.get()));
    }
};

TEST_F(Accessibility, KindListReadsAsAListOfItsEntries) {
    QAccessibleInterface* window = Accessible(mainF.get());
    QAccessibleInterface* iface = listIface();
    EXPECT_GE(window->indexOfChild(iface), 0) << "the list is a child of the window";
    EXPECT_EQ(iface->parent(), window);
    EXPECT_EQ(iface->role(), QAccessible::List);
    ASSERT_EQ(iface->childCount(), 5);
    const QString expected[] = {"Bezpiecznik 2 A", QString::fromUtf8("Ćwiczenie z lutowania"),
                                "dioda 1N4148", LongName.left(1024),
                                QString::fromUtf8("Żarówka 12 V")};
    for (int i = 0; i < 5; ++i) {
        QAccessibleInterface* row = iface->child(i);
        ASSERT_NE(row, nullptr) << i;
        EXPECT_EQ(row->role(), QAccessible::ListItem) << i;
        EXPECT_EQ(row->text(QAccessible::Name), expected[i]) << i;
        EXPECT_EQ(row->parent(), iface) << i;
        EXPECT_EQ(iface->indexOfChild(row), i) << i;
        EXPECT_EQ(iface->child(i), row) << "asked again, the same entry " << i;
        EXPECT_TRUE(row->state().selectable) << i;
    }
    EXPECT_EQ(iface->child(-1), nullptr);
    EXPECT_EQ(iface->child(5), nullptr);
    EXPECT_EQ(iface->indexOfChild(window), -1);
}

TEST_F(Accessibility, SelectionAndFocusFollowTheMouseAndTheKeys) {
    ShowActive();
    QAccessibleInterface* iface = listIface();
    // The window starts with the first entry selected.
    EXPECT_EQ(MarkedRows(iface).selected, std::vector<int>{0});

    QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, RowCentre(2));
    ASSERT_TRUE(list().hasFocus());
    EXPECT_EQ(MarkedRows(iface), (Marked{{2}, {2}}));
    EXPECT_EQ(iface->focusChild(), iface->child(2));
    EXPECT_EQ(iface->childAt(list().viewport()->mapToGlobal(RowCentre(3)).x(),
                             list().viewport()->mapToGlobal(RowCentre(3)).y()),
              iface->child(3));
    EXPECT_EQ(iface->child(3)->rect(),
              QRect(list().viewport()->mapToGlobal(
                        list().visualRect(list().model()->index(3, 0)).topLeft()),
                    QSize(list().viewport()->width(), 16)));

    QTest::keyClick(&list(), Qt::Key_Down);
    EXPECT_EQ(MarkedRows(iface), (Marked{{3}, {3}}));
    QTest::keyClick(&list(), Qt::Key_End);
    EXPECT_EQ(MarkedRows(iface), (Marked{{4}, {4}}));

    // Elsewhere the entry stays selected but is no longer the focus.
    ui().SzukajE->setFocus();
    EXPECT_EQ(MarkedRows(iface), (Marked{{4}, {}}));
    EXPECT_NE(iface->focusChild(), iface->child(4));
}

TEST_F(Accessibility, ReplacedRowsDropTheEntriesMadeForTheOldOnes) {
    ShowActive();
    QAccessibleInterface* iface = listIface();
    const QAccessible::Id first = QAccessible::uniqueId(iface->child(0));
    const QAccessible::Id last = QAccessible::uniqueId(iface->child(4));

    ui().SzukajE->setFocus();
    QTest::keyClicks(ui().SzukajE, "dioda");
    QTest::keyClick(ui().SzukajE, Qt::Key_Return);

    ASSERT_EQ(iface->childCount(), 1);
    EXPECT_EQ(iface->child(0)->text(QAccessible::Name), "dioda 1N4148");
    EXPECT_TRUE(iface->child(0)->state().selected);
    EXPECT_EQ(iface->child(4), nullptr);
    EXPECT_EQ(QAccessible::accessibleInterface(first), nullptr) << "an entry of the old rows kept";
    EXPECT_EQ(QAccessible::accessibleInterface(last), nullptr) << "an entry of the old rows kept";
}

// What a screen reader hears for each control: buttons by their hint (also
// with the hints switched off), edits and memos by the label beside them.
TEST_F(Accessibility, EveryControlHasItsName) {
    mainF->Document().Options().ShowHints = false;
    mainF->ApplyHints();
    const struct {
        QWidget* control;
        QString name;
        QLabel* label;
    } named[] = {
        {ui().NazwaRodzajE, "Nazwa", ui().Label1},
        {ui().SynonimyRodzajE, "Synonimy", ui().Label2},
        {ui().CenaJE, "Cena jednostkowa", ui().Label9},
        {ui().OpisRodzajM, "Opis", ui().Label7},
        {ui().LokalizacjaRodzajE, "Lokalizacja", ui().Label10},
        {ui().MinimumRodzajE, "Minimum (szt.)", ui().Label11},
        {ui().KartaRodzajE, "Karta katalogowa", ui().Label12},
        {ui().InfoM, "Opis Elementu", ui().Label6},
        {ui().PojStanIloscE, "Ilosc (szt.)", ui().Label5},
        {ui().StanIloscM, "Edycja Ilosci Elementow", ui().Label4},
        {ui().DoCzegoE, "Do czego", nullptr},
        {ui().LiczbaPlytekE, QString::fromUtf8("Liczba płytek"), ui().LiczbaPlytekL},
        {ui().SzukajE, QString::fromUtf8("Szuka elementów w magazynie"), nullptr},
    };
    for (const auto& [control, name, label] : named) {
        QAccessibleInterface* iface = Accessible(control);
        EXPECT_EQ(iface->role(), QAccessible::EditableText) << control->objectName().toStdString();
        EXPECT_EQ(iface->text(QAccessible::Name), name) << control->objectName().toStdString();
        if (!label) continue;
        const auto labels = iface->relations(QAccessible::Label);
        EXPECT_TRUE(labels.size() == 1 && labels[0].first->object() == label)
            << control->objectName().toStdString() << " is not labelled by its label";
    }

    const auto buttons = mainF->findChildren<QToolButton*>();
    // The window's own 24, the datasheet's, undo, redo, the history, the
    // shopping list, the edit list's matching of names and its new kinds, the
    // CSV export and import.
    ASSERT_EQ(buttons.size(), 33);
    for (QToolButton* button : buttons) {
        ASSERT_TRUE(button->toolTip().isEmpty());
        EXPECT_EQ(Accessible(button)->text(QAccessible::Name), button->property("hint").toString())
            << button->objectName().toStdString();
    }

    std::vector<std::string> nameless;
    int controls = 0;
    FindNameless(Accessible(mainF.get()), nameless, controls);
    EXPECT_EQ(nameless, std::vector<std::string>{});
    // 33 buttons, 13 edits and memos, the list and its first rows.
    EXPECT_EQ(controls, 33 + 13 + 1 + 3);
}

TEST_F(Accessibility, DialogControlsHaveNames) {
    TOpcjeF options(mainF->Document().Options(), mainF.get());
    const OptionsControls& o = OptionsUi(options);
    EXPECT_EQ(Accessible(o.OProporcjeB)->text(QAccessible::Name),
              QString::fromUtf8("Wygląd i Proporcje"));
    EXPECT_EQ(Accessible(o.OpcjeOK)->text(QAccessible::Name), "Zamyka opcje");
    EXPECT_EQ(Accessible(o.OSzukajDynB)->text(QAccessible::Name), "Szukaj Dynamicznie");
    TOProgramieF about(mainF->windowTitle(), mainF->Document().ProgramVersion(), mainF.get());
    const AboutControls& a = AboutUi(about);
    EXPECT_EQ(Accessible(a.OpisM)->text(QAccessible::Name), mainF->windowTitle());
    EXPECT_EQ(Accessible(a.StronaSB)->text(QAccessible::Name), "Strona Programu");

    for (QWidget* dialog : std::initializer_list<QWidget*>{&options, &about}) {
        std::vector<std::string> nameless;
        int controls = 0;
        FindNameless(Accessible(dialog), nameless, controls);
        EXPECT_EQ(nameless, std::vector<std::string>{}) << dialog->objectName().toStdString();
        EXPECT_GT(controls, 3) << dialog->objectName().toStdString();
    }
}

// A list of a million entries answers every question about one entry without
// making an entry for the others: entries are registered with Qt as they are
// made, under ids handed out in turn, so a walk over the rows would show as a
// gap between the ids of two probes taken before and after.
TEST(AccessibleKindList, AMillionEntriesAreNotWalked) {
    std::vector<std::string> names(LargeStockKinds);
    for (size_t i = 0; i < names.size(); ++i)
        names[i] = "kind " + std::to_string(1000000 + i);
    KindListBox list;
    list.resize(300, 400);
    list.SetSortedNames(std::vector<std::string_view>(names.begin(), names.end()));
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    const int count = static_cast<int>(names.size());
    list.setFocus();
    list.SetItemIndex(count - 1);
    list.scrollTo(list.model()->index(count - 1, 0));

    const auto probe = [] {
        QWidget widget;
        return QAccessible::uniqueId(QAccessible::queryAccessibleInterface(&widget));
    };
    QAccessibleInterface* iface = Accessible(&list);
    const QAccessible::Id before = probe();
    EXPECT_EQ(iface->childCount(), count);
    QAccessibleInterface* lastRow = iface->child(count - 1);
    ASSERT_NE(lastRow, nullptr);
    EXPECT_EQ(lastRow->text(QAccessible::Name), QString::fromStdString(names.back()));
    EXPECT_TRUE(lastRow->state().selected);
    EXPECT_EQ(iface->indexOfChild(lastRow), count - 1);
    EXPECT_EQ(iface->focusChild(), lastRow);
    const QPoint inSight =
        list.viewport()->mapToGlobal(list.visualRect(list.model()->index(count - 3, 0)).center());
    QAccessibleInterface* rowInSight = iface->childAt(inSight.x(), inSight.y());
    EXPECT_EQ(iface->indexOfChild(rowInSight), count - 3);
    EXPECT_FALSE(rowInSight->state().offscreen);
    EXPECT_TRUE(iface->child(0)->state().offscreen);
    const QAccessible::Id after = probe();
    // The first probe, the three rows asked for, the second probe.
    EXPECT_EQ(after - before, 4u);
}

} // namespace
