// Every caption of the main window and its dialogs shows whole in the
// program's face: a label's text fits its rectangle and ends clear of the
// edit beside it, a check box's or button's caption fits the control, a group
// box's title fits the box. The controls keep the places they were drawn at
// (gui_layout.cpp), at the smallest window, where the panels are narrowest.
#include "about/ui/OProgramieForm.h"
#include "settings/ui/OpcjeForm.h"
#include "store/stockfile.h"
#include "support/MainWindow.h"
#include "widgets/Controls.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace wm;

namespace {

// The least room between a label's text and the edit it names.
constexpr int LabelToEditGap = 3;

std::string Name(const QWidget* widget) {
    return widget->window()->objectName().toStdString() + "/" + widget->objectName().toStdString();
}

// The edits on the label's row, to its right, in the same parent.
QList<QWidget*> EditsBeside(const QLabel* label) {
    QList<QWidget*> edits;
    const QRect row = label->geometry();
    for (QWidget* sibling :
         label->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!qobject_cast<QLineEdit*>(sibling) && !qobject_cast<QPlainTextEdit*>(sibling)) continue;
        const QRect edit = sibling->geometry();
        if (edit.left() > row.left() && edit.top() <= row.bottom() && edit.bottom() >= row.top())
            edits.push_back(sibling);
    }
    return edits;
}

// What does not show whole in this window, one line per control.
std::vector<std::string> CutCaptions(const QWidget& window) {
    std::vector<std::string> cut;
    const auto note = [&](const QWidget* widget, const QString& text, int needs, int has,
                          const char* what = "width") {
        cut.push_back(Name(widget) + " \"" + text.toStdString() + "\" needs " + what + " " +
                      std::to_string(needs) + ", has " + std::to_string(has));
    };
    int captions = 0;
    // The window's own controls: the dialogs are the main window's children.
    const auto own = [&](const QWidget* widget) { return widget->window() == &window; };
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (label->text().isEmpty() || !own(label)) continue; // a picture
        ++captions;
        const QFontMetrics metrics(label->font());
        const QRect room = label->contentsRect();
        const int width = metrics.horizontalAdvance(label->text());
        if (width > room.width()) note(label, label->text(), width, room.width());
        if (metrics.height() > room.height())
            note(label, label->text(), metrics.height(), room.height(), "height");
        const QRect text =
            metrics.boundingRect(room, static_cast<int>(label->alignment()), label->text());
        const int textLeft = label->x() + text.left();
        const int textRight = textLeft + width;
        // An edit within the label's bounds but before its text (a centred
        // title's) is not in its way.
        for (const QWidget* edit : EditsBeside(label))
            if (edit->x() >= textLeft && textRight + LabelToEditGap > edit->x())
                note(label, label->text(), textRight + LabelToEditGap - label->x(),
                     edit->x() - label->x(), "room before its edit");
    }
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (button->text().isEmpty() || !own(button)) continue; // a picture button
        ++captions;
        if (button->sizeHint().width() > button->width())
            note(button, button->text(), button->sizeHint().width(), button->width());
    }
    for (const QGroupBox* group : window.findChildren<QGroupBox*>()) {
        if (!own(group)) continue;
        ++captions;
        // Without a layout, the hint is what the title needs.
        if (group->minimumSizeHint().width() > group->width())
            note(group, group->title(), group->minimumSizeHint().width(), group->width());
    }
    if (captions == 0) cut.push_back(window.objectName().toStdString() + ": no caption found");
    return cut;
}

class CaptionsTest : public test::MainWindowTest<> {
protected:
    void SetUp() override {
        Open({std::string(DefaultKindLine)});
        about = std::make_unique<TOProgramieF>(mainF->windowTitle(),
                                               mainF->Document().ProgramVersion(), mainF.get());
        options = std::make_unique<TOpcjeF>(mainF->Document().Options(), mainF.get());
    }
    std::unique_ptr<TOProgramieF> about;
    std::unique_ptr<TOpcjeF> options;
};

TEST_F(CaptionsTest, EveryCaptionShowsWholeAtTheSmallestWindow) {
    ASSERT_EQ(mainF->size(), QSize(680, 430));
    for (const QWidget* window :
         {static_cast<QWidget*>(mainF.get()), static_cast<QWidget*>(about.get()),
          static_cast<QWidget*>(options.get())}) {
        const std::vector<std::string> cut = CutCaptions(*window);
        EXPECT_TRUE(cut.empty()) << ::testing::PrintToString(cut);
    }
}

// The captions fit because the face has Arial's widths, as the places were
// drawn for; without the font the captions would be cut.
TEST_F(CaptionsTest, TheWindowsFaceHasArialsWidths) {
    for (const QWidget* widget :
         {static_cast<QWidget*>(test::Ui(*mainF).Label9),
          static_cast<QWidget*>(test::Ui(*mainF).NazwaRodzajE), static_cast<QWidget*>(about.get()),
          static_cast<QWidget*>(options.get())}) {
        const QString family = QFontInfo(widget->font()).family();
        EXPECT_TRUE(family == "Liberation Sans" || family == "Arial")
            << Name(widget) << ": " << family.toStdString() << " (install fonts-liberation)";
    }
}

} // namespace
