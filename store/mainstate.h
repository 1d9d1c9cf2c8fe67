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

// The answer of a question box that lets the handler go ahead.
inline constexpr int32_t AnswerYes = 6;
inline constexpr int32_t AnswerNo = 7;
// The third answer of a question that can be called off.
inline constexpr int32_t AnswerCancel = 2;

} // namespace wm
