/*
 * Stands in for the program's message boxes and file dialogs. Boxes and links are recorded for the
 * test to check, and calls that need an answer take it from the front of a queue the test filled
 * beforehand. Yes/no answers, three-way answers, typed texts and file paths wait in separate
 * queues, so order matters only within one queue. A box is recorded before its answer is looked
 * up, so an unexpected question still appears in boxes.
 */
#include "support/ScriptedPlatform.h"

#include <gtest/gtest.h>

namespace wm::test {

ScriptedPlatform::ScriptedPlatform() {
    SetPlatform(this);
}
// Clears the installed platform rather than restoring an earlier one, so the lives of two of these
// must not overlap.
ScriptedPlatform::~ScriptedPlatform() {
    SetPlatform(nullptr);
}

void ScriptedPlatform::ErrorBox(QWidget* owner, const QString& text, const QString& title) {
    boxes.push_back({Kind::Error, title, text, owner != nullptr});
}

void ScriptedPlatform::InfoBox(QWidget* owner, const QString& text, const QString& title) {
    boxes.push_back({Kind::Info, title, text, owner != nullptr});
}

namespace {

// The next scripted answer; a question with none left fails the test.
template <class Answer> Answer Next(std::deque<Answer>& answers, const QString& text, Answer none) {
    if (answers.empty()) {
        // ADD_FAILURE does not stop the test, so the caller still needs a value: No, Cancel or an
        // empty optional.
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return none;
    }
    const Answer answer = answers.front();
    answers.pop_front();
    return answer;
}

} // namespace

Answer ScriptedPlatform::QuestionBox(QWidget* owner, const QString& text, const QString& title) {
    boxes.push_back({Kind::Question, title, text, owner != nullptr});
    return Next(answers, text, false) ? Answer::Yes : Answer::No;
}

Answer ScriptedPlatform::QuestionCancelBox(QWidget* owner, const QString& text,
                                           const QString& title) {
    boxes.push_back({Kind::QuestionCancel, title, text, owner != nullptr});
    return Next(threeAnswers, text, Answer::Cancel);
}

std::optional<QString> ScriptedPlatform::InputBox(QWidget* owner, const QString& text,
                                                  const QString& title, const QString& value) {
    boxes.push_back({Kind::Input, title, text + '\n' + value, owner != nullptr});
    return Next(typedAnswers, text, std::optional<QString>());
}

void ScriptedPlatform::StandardErrorBox(QWidget* owner, const QString& text) {
    boxes.push_back({Kind::StandardError, "Warmelio", text, owner != nullptr});
}

QString ScriptedPlatform::OpenFileDialog(QWidget*, const QList<FileFilter>& filters) {
    lastFilters = filters;
    // An empty queue counts as cancelled and, unlike an unanswered question, fails nothing.
    if (files.empty()) return {};
    QString path = files.front();
    files.pop_front();
    return path;
}

QString ScriptedPlatform::SaveFileDialog(QWidget* owner, const QList<FileFilter>& filters,
                                         const QString& suggested) {
    lastSuggested = suggested;
    // Draws on the same files queue and overwrites lastFilters too.
    return OpenFileDialog(owner, filters);
}

void ScriptedPlatform::OpenUrl(const QString& url) {
    urls.push_back(url);
}

} // namespace wm::test
