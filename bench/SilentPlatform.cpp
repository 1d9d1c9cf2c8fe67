/*
 * Counts the questions and uncaught errors, keeping the latest error text for the benchmarks.
 */
#include "SilentPlatform.h"

namespace wm::bench {

Answer SilentPlatform::QuestionBox(QWidget*, const QString&, const QString&) {
    ++boxes;
    return Answer::Yes;
}

void SilentPlatform::StandardErrorBox(QWidget*, const QString& text) {
    ++uncaught;
    lastUncaught = text;
}

} // namespace wm::bench
