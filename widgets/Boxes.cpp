/*
 * Passes messages and questions to the platform's boxes while the settings of the window allow
 * them; a question that is switched off counts as agreed to, yet leaves lastAnswer_ at 0.
 */
#include "widgets/Boxes.h"

#include "widgets/Platform.h"

namespace wm {

void Boxes::ErrorMsg(const QString& text, const QString& title) const {
    if (settings_.ShowErrors) CurrentPlatform().ErrorBox(owner_, text, title);
}

void Boxes::InfoMsg(const QString& text, const QString& title) const {
    if (settings_.ShowInfo) CurrentPlatform().InfoBox(owner_, text, title);
}

bool Boxes::Confirm(const QString& text, const QString& title) const {
    lastAnswer_ = 0;
    if (!settings_.AskConfirm) return true;
    const Answer answer = CurrentPlatform().QuestionBox(owner_, text, title);
    lastAnswer_ = static_cast<int32_t>(answer);
    return answer == Answer::Yes;
}

} // namespace wm
