#pragma once
// Drives a modal dialog that a click opens: once it is up, act runs on it;
// a dialog act leaves open is rejected, so a failed check never hangs.
#include <QApplication>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace wm::test {

template <class Dialog>
void WhenShown(const std::function<void()>& open, const std::function<void(Dialog&)>& act) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr) << "another window is up";
        seen = true;
        QApplication::setActiveWindow(dialog);
        act(*dialog);
        if (dialog->isVisible()) dialog->reject();
    });
    open();
    EXPECT_TRUE(seen) << "the dialog was not shown";
}

} // namespace wm::test
