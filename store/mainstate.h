#pragma once
#include <QString>
#include <cstdint>
#include <string>

namespace wm {

// The main window's own fields, in their order, all zero when it is created.
// Kept apart from the widgets so that the logic can read and write them.
struct MainState {
    double ProgramVersion = 0;
    QString ProgramDir;
    std::string SettingsText;
    bool ShowHints = false;
    bool ShowInfo = false;
    bool ShowErrors = false;
    bool AskConfirm = false;
    bool DynamicSearch = false;
    bool ShowStats = false;
    int32_t Proportion = 0;
    int32_t WindowWidth = 0;
    int32_t WindowHeight = 0;
    int32_t KindCount = 0;
    int32_t TotalAvailable = 0;
    int32_t TotalUsed = 0;
    double ValueUsed = 0;
    double ValueAvailable = 0;
    int32_t LastAnswer = 0;
};

// The answer of a question box that lets the handler go ahead.
inline constexpr int32_t AnswerYes = 6;
inline constexpr int32_t AnswerNo = 7;
// The third answer of a question that can be called off.
inline constexpr int32_t AnswerCancel = 2;

} // namespace wm
