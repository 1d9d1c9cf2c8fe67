#pragma once
#include "store/settings.h"

#include <QString>
#include <cstdint>

namespace wm {

// The main window's own fields, all zero when it is created: the settings,
// and what the window keeps besides.
struct MainState : Settings {
    double ProgramVersion = 0;
    QString ProgramDir;
    int32_t LastAnswer = 0;
};

} // namespace wm
