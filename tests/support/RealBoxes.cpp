/*
 * Answers modal message boxes from a timer, since the code that opened a box waits in the box's
 * own event loop until it closes. Each poll looks for a new active box, records it and hands it to
 * the next step.
 */
#include "support/RealBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <algorithm>

namespace wm::test {

RealBoxes::RealBoxes(std::vector<Step> steps) : steps_(std::move(steps)) {
    timer_.callOnTimeout([this] { Poll(); });
    timer_.start(5);
}

void RealBoxes::Poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // A box already answered may still be up until its loop ends.
    if (!box || box == last_) return;
    // Set before the step runs, so that polls during the answer pass over this box.
    last_ = box;
    ShownBox seen{box->windowTitle(), box->text(), box->icon(), {}, box->isModal()};
    QList<QAbstractButton*> buttons = box->buttons();
    std::sort(buttons.begin(), buttons.end(), [](QAbstractButton* a, QAbstractButton* b) {
        return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
    });
    for (QAbstractButton* button : buttons)
        seen.buttons << button->text().remove('&');
    shown.push_back(seen);
    if (next_ < steps_.size()) {
        // The index moves on before the call, so a box opened while this step runs gets the next
        // one.
        steps_[next_++](*box);
    } else {
        ++unexpected;
        box->reject();
    }
}

RealBoxes::Step RealBoxes::Key(Qt::Key key) {
    return [key](QMessageBox& box) { QTest::keyClick(&box, key); };
}

RealBoxes::Step RealBoxes::Click(const QString& text) {
    return [text](QMessageBox& box) {
        for (QAbstractButton* button : box.buttons())
            if (button->text().remove('&') == text) return button->click();
        // Without such a button the box is closed, or its loop would keep the test waiting.
        box.reject();
    };
}

} // namespace wm::test
