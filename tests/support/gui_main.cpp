// Entry of the widget tests: the application exists only when tests run, so
// that listing them needs no display.
#include "app/ui/Application.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    QApplication app(argc, argv);
    wm::InstallPolishTranslation(app);
    return RUN_ALL_TESTS();
}
