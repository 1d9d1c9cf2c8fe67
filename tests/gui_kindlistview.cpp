// The kind list draws and moves as Qt's own list view of rows of one height
// did, which the list was before it stopped laying out every row: the same
// pixels, the same current row and scroll position after each key, click and
// wheel turn, side by side with such a view over the same entries.
#include "store/codepage.h"
#include "support/TestFiles.h"
#include "widgets/Controls.h"
#include "widgets/KindListBox.h"

#include <QApplication>
#include <QListView>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTest>
#include <gtest/gtest.h>

using namespace wm;
using wm::test::Cp;

namespace {

// Gives the reference view rows 16 pixels high, the height the kind list uses, whatever the font
// or style would ask for. The width still comes from Qt, because the range of the horizontal bar
// depends on it.
class FixedRows : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), 16};
    }
};

// Qt's list view with the one selection that Ctrl does not take away.
class ListView : public QListView {
protected:
    // In single selection Qt answers a Ctrl+click or Ctrl+Space on the selected row with Deselect.
    // Turning that into NoUpdate keeps the row selected, as the kind list does, while other
    // commands pass unchanged.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override {
        const auto flags = QListView::selectionCommand(index, event);
        return flags.testFlag(QItemSelectionModel::Deselect) ? QItemSelectionModel::NoUpdate
                                                             : flags;
    }
};

// What a view shows and where it stands.
struct Seen {
    int current = -1;
    int selected = -1;
    int vertical = 0;
    int verticalMax = 0;
    int verticalPage = 0;
    int horizontal = 0;
    int horizontalMax = 0;
    QImage image;
};

// Reads the state through the base class only, so the same code measures both views.
Seen Look(QAbstractItemView& view) {
    Seen seen;
    seen.current = view.currentIndex().row();
    const QModelIndexList selected = view.selectionModel()->selectedIndexes();
    seen.selected = selected.size() == 1 ? selected[0].row() : -static_cast<int>(selected.size());
    seen.vertical = view.verticalScrollBar()->value();
    seen.verticalMax = view.verticalScrollBar()->maximum();
    seen.verticalPage = view.verticalScrollBar()->pageStep();
    seen.horizontal = view.horizontalScrollBar()->value();
    seen.horizontalMax = view.horizontalScrollBar()->maximum();
    // grab draws the whole widget, frame and scroll bars included, so a difference in those shows
    // up in the pixels too.
    seen.image = view.grab().toImage();
    return seen;
}

// One step of the user's.
struct Step {
    // The name appears in the failure message. The action is a plain function pointer, so a step
    // can keep no state of its own between the two views.
    const char* what;
    void (*run)(QAbstractItemView& view);
};

void Key(QAbstractItemView& view, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(&view, key, modifiers);
}

// An item view receives its mouse events through the viewport, so the positions are in viewport
// coordinates; keys go to the view itself.
void Click(QAbstractItemView& view, QPoint at) {
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
}

// Builds the wheel event by hand. One notch is 120 units in Qt, and a negative count turns the
// wheel towards the user and scrolls down. sendEvent delivers it before returning.
void Wheel(QAbstractItemView& view, int notches) {
    const QPoint at = view.viewport()->rect().center();
    QWheelEvent event(at, view.viewport()->mapToGlobal(at), {}, {0, 120 * notches}, Qt::NoButton,
                      {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &event);
}

// The steps run in this order on one view and each starts where the one before left it, so
// inserting or moving a step changes what the later ones test.
const Step Steps[] = {
    {"Down", [](QAbstractItemView& v) { Key(v, Qt::Key_Down); }},
    {"Down again", [](QAbstractItemView& v) { Key(v, Qt::Key_Down); }},
    {"PageDown", [](QAbstractItemView& v) { Key(v, Qt::Key_PageDown); }},
    {"PageDown again", [](QAbstractItemView& v) { Key(v, Qt::Key_PageDown); }},
    {"Up", [](QAbstractItemView& v) { Key(v, Qt::Key_Up); }},
    {"PageUp", [](QAbstractItemView& v) { Key(v, Qt::Key_PageUp); }},
    {"End", [](QAbstractItemView& v) { Key(v, Qt::Key_End); }},
    {"Down at the end", [](QAbstractItemView& v) { Key(v, Qt::Key_Down); }},
    {"PageUp from the end", [](QAbstractItemView& v) { Key(v, Qt::Key_PageUp); }},
    {"Right", [](QAbstractItemView& v) { Key(v, Qt::Key_Right); }},
    {"Left", [](QAbstractItemView& v) { Key(v, Qt::Key_Left); }},
    {"Ctrl+Down", [](QAbstractItemView& v) { Key(v, Qt::Key_Down, Qt::ControlModifier); }},
    {"Ctrl+Space", [](QAbstractItemView& v) { Key(v, Qt::Key_Space, Qt::ControlModifier); }},
    {"Home", [](QAbstractItemView& v) { Key(v, Qt::Key_Home); }},
    {"Up at the top", [](QAbstractItemView& v) { Key(v, Qt::Key_Up); }},
    {"PageUp at the top", [](QAbstractItemView& v) { Key(v, Qt::Key_PageUp); }},
    {"typed letter", [](QAbstractItemView& v) { QTest::keyClicks(&v, "k"); }},
    {"wheel down", [](QAbstractItemView& v) { Wheel(v, -2); }},
    {"click on the third row in sight",
     [](QAbstractItemView& v) {
         // With rows of 16 pixels, y = 40 lies between 32 and 48, which is the third row when the
         // top row is not cut off.
         Click(v, {20, 40});
     }},
    {"click right of the text",
     [](QAbstractItemView& v) {
         // Three pixels from the right edge is beyond a short name, but the row is to be hit over
         // its full width.
         Click(v, {v.viewport()->width() - 3, 60});
     }},
    {"click below the rows",
     [](QAbstractItemView& v) {
         // In the case with five rows this is empty space, since they end at 80 pixels. In a
         // longer list the same point falls on a row near the bottom edge.
         Click(v, {20, v.viewport()->height() - 2});
     }},
    {"wheel up", [](QAbstractItemView& v) { Wheel(v, 1); }},
    {"horizontal bar to its end",
     [](QAbstractItemView& v) {
         // The later steps start from this position. Where no name is wider than the view the
         // maximum is 0 and nothing moves.
         v.horizontalScrollBar()->setValue(v.horizontalScrollBar()->maximum());
     }},
    {"PageDown scrolled aside", [](QAbstractItemView& v) { Key(v, Qt::Key_PageDown); }},
    {"mouse over a row",
     [](QAbstractItemView& v) {
         QTest::mouseMove(v.viewport(), {30, 25});
     }},
    {"filled again",
     [](QAbstractItemView& v) {
         // The cast holds for both views, since each has a KindListModel. The names are copied
         // into strings first, because SetSorted replaces the entries they are read from.
         auto& model = static_cast<KindListModel&>(*v.model());
         std::vector<std::string> names;
         for (size_t i = 0; i < model.Count(); i += 2)
             names.emplace_back(model.Entry(i));
         // Keeping every second entry leaves the order intact, as SetSorted needs; 300 entries
         // become 150, and both views must handle the shrunken model alike.
         model.SetSorted(std::vector<std::string_view>(names.begin(), names.end()));
     }},
    {"first entry selected from code",
     [](QAbstractItemView& v) {
         v.selectionModel()->setCurrentIndex(v.model()->index(0, 0),
                                             QItemSelectionModel::ClearAndSelect);
     }},
    {"End after filling", [](QAbstractItemView& v) { Key(v, Qt::Key_End); }},
};

struct Case {
    const char* name;
    // 0 is allowed and tests the empty list.
    int count;
    // Rows with a name far wider than the list.
    std::vector<int> longRows;
    // The size of the whole widget with its frame, not of the viewport.
    QSize size;
    QAbstractItemView::ScrollMode scrolling = QAbstractItemView::ScrollPerItem;
};

std::vector<std::string> Names(const Case& c) {
    std::vector<std::string> names;
    for (int i = 0; i < c.count; ++i) {
        // Rows 3, 10, 17 and so on get a name with Polish letters, which also gives the typed
        // letter k something to find. The number at the end keeps the names distinct.
        std::string name = Cp(i % 7 == 3 ? "Kondensator ąść " : "Rezystor ") + std::to_string(i);
        if (std::find(c.longRows.begin(), c.longRows.end(), i) != c.longRows.end())
            name += std::string(120, 'W');
        names.push_back(name);
    }
    return names;
}

// The view's states after it was filled, the first entry selected, and after
// every step.
std::vector<Seen> Walk(QAbstractItemView& view, const Case& c, void (*select)(QAbstractItemView&)) {
    // Font, size and scroll mode are set alike on both views before they are shown, so a
    // difference can only come from how the view works.
    view.setFont(MainFont(false));
    view.resize(c.size);
    view.setVerticalScrollMode(c.scrolling);
    view.show();
    view.activateWindow();
    view.setFocus();
    // Keys need an active window, and styles may draw the selection differently in an inactive
    // one, so both views are measured while active.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&view));
    select(view);
    // The state after filling comes first, so the state at index i belongs to step i - 1.
    std::vector<Seen> seen{Look(view)};
    for (const Step& step : Steps) {
        step.run(view);
        // Lets waiting layouts and repaints finish before the state is read.
        QApplication::processEvents();
        seen.push_back(Look(view));
    }
    // Takes the first view away, so that the second can become the active window.
    view.hide();
    return seen;
}

class KindListView : public ::testing::TestWithParam<Case> {};

TEST_P(KindListView, LooksAndMovesAsQtsListView) {
    const Case& c = GetParam();
    const std::vector<std::string> names = Names(c);

    KindListBox box;
    box.SetSortedEntries(names);
    const std::vector<Seen> ours =
        Walk(box, c, [](QAbstractItemView& v) { static_cast<KindListBox&>(v).SetItemIndex(0); });

    ListView reference;
    KindListModel model;
    // The string views point into names, which lives to the end of the test.
    model.SetSorted(std::vector<std::string_view>(names.begin(), names.end()));
    // Neither the model nor the delegate passes to the view; both stay local objects here.
    reference.setModel(&model);
    FixedRows rows;
    reference.setItemDelegate(&rows);
    reference.setSelectionMode(QAbstractItemView::SingleSelection);
    reference.setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tells Qt that the rows share one size, the mode the kind list is compared with.
    reference.setUniformItemSizes(true);
    const std::vector<Seen> theirs = Walk(reference, c, [](QAbstractItemView& v) {
        // An empty model has no row to select, so the reference is left alone; the kind list gets
        // SetItemIndex(0) even then and must accept it.
        if (v.model()->rowCount() > 0)
            v.selectionModel()->setCurrentIndex(v.model()->index(0, 0),
                                                QItemSelectionModel::ClearAndSelect);
    });

    // Both walks must have the same length before the loop below indexes them together.
    ASSERT_EQ(ours.size(), theirs.size());
    for (size_t i = 0; i < ours.size(); ++i) {
        const char* after = i == 0 ? "filling" : Steps[i - 1].what;
        SCOPED_TRACE(std::string("after ") + after);
        EXPECT_EQ(ours[i].current, theirs[i].current);
        EXPECT_EQ(ours[i].selected, theirs[i].selected);
        EXPECT_EQ(ours[i].vertical, theirs[i].vertical);
        EXPECT_EQ(ours[i].verticalMax, theirs[i].verticalMax);
        EXPECT_EQ(ours[i].verticalPage, theirs[i].verticalPage);
        EXPECT_EQ(ours[i].horizontal, theirs[i].horizontal);
        EXPECT_EQ(ours[i].horizontalMax, theirs[i].horizontalMax);
        EXPECT_TRUE(ours[i].image == theirs[i].image) << "the pixels differ";
    }
}

// 162 pixels are ten rows of 16 and 2 more, while 105 cut a row. Wide names stand once in the
// first row and once further down, since a view that does not measure every row could treat the
// two differently.
INSTANTIATE_TEST_SUITE_P(
    Entries, KindListView,
    ::testing::Values(
        Case{"ManyRowsAsInTheWindow", 300, {}, {332, 420}},
        Case{"HeightNotAWholeNumberOfRows", 120, {}, {200, 105}},
        Case{"HeightOfAWholeNumberOfRows", 120, {}, {200, 162}},
        Case{"FewerRowsThanFit", 5, {}, {200, 200}},
        Case{"FirstNameWiderThanTheList", 60, {0}, {200, 150}},
        Case{"LaterNameWiderThanTheList", 60, {7}, {200, 150}},
        Case{"ScrolledByPixels", 120, {}, {200, 105}, QAbstractItemView::ScrollPerPixel},
        Case{"Empty", 0, {}, {200, 150}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
