#include "SilentPlatform.h"

#include "store/mainstate.h"

namespace wm::bench {

int SilentPlatform::QuestionBox(QWidget*, const QString&, const QString&) {
    ++boxes;
    return AnswerYes;
}

void SilentPlatform::StandardErrorBox(QWidget*, const QString& text) {
    ++uncaught;
    lastUncaught = text;
}

} // namespace wm::bench
