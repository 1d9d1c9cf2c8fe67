#include "support/ScriptedPlatform.h"

#include "store/mainstate.h"

#include <gtest/gtest.h>

namespace wm::test {

ScriptedPlatform::ScriptedPlatform() {
    SetPlatform(this);
}
ScriptedPlatform::~ScriptedPlatform() {
    SetPlatform(nullptr);
}

void ScriptedPlatform::ErrorBox(QWidget* owner, const QString& text, const QString& title) {
    boxes.push_back({Kind::Error, title, text, owner != nullptr});
}

void ScriptedPlatform::InfoBox(QWidget* owner, const QString& text, const QString& title) {
    boxes.push_back({Kind::Info, title, text, owner != nullptr});
}

int ScriptedPlatform::QuestionBox(QWidget* owner, const QString& text, const QString& title) {
    boxes.push_back({Kind::Question, title, text, owner != nullptr});
    if (answers.empty()) {
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return AnswerNo;
    }
    const bool yes = answers.front();
    answers.pop_front();
    return yes ? AnswerYes : AnswerNo;
}

int ScriptedPlatform::QuestionCancelBox(QWidget* owner, const QString& text, const QString& title) {
    boxes.push_back({Kind::QuestionCancel, title, text, owner != nullptr});
    if (threeAnswers.empty()) {
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return AnswerCancel;
    }
    const int answer = threeAnswers.front();
    threeAnswers.pop_front();
    return answer;
}

void ScriptedPlatform::StandardErrorBox(QWidget* owner, const QString& text) {
    boxes.push_back({Kind::StandardError, "Warmelio", text, owner != nullptr});
}

QString ScriptedPlatform::OpenFileDialog(QWidget*, const QString& filterName,
                                         const QString& pattern) {
    lastFilterName = filterName;
    lastPattern = pattern;
    if (files.empty()) return {};
    QString path = files.front();
    files.pop_front();
    return path;
}

void ScriptedPlatform::OpenUrl(const QString& url) {
    urls.push_back(url);
}

} // namespace wm::test
