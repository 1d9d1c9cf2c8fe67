#pragma once
#include "widgets/Platform.h"

#include <QString>
#include <deque>
#include <optional>
#include <vector>

namespace wm::test {

// A platform that records every box and link and answers from a script.
// Installed for its lifetime.
class ScriptedPlatform : public Platform {
public:
    enum class Kind { Error, Info, Question, QuestionCancel, StandardError, Input };
    struct Box {
        Kind kind;
        QString title;
        QString text;
        bool hasOwner;
    };

    ScriptedPlatform();
    ~ScriptedPlatform() override;

    void ErrorBox(QWidget* owner, const QString& text, const QString& title) override;
    void InfoBox(QWidget* owner, const QString& text, const QString& title) override;
    Answer QuestionBox(QWidget* owner, const QString& text, const QString& title) override;
    Answer QuestionCancelBox(QWidget* owner, const QString& text, const QString& title) override;
    // Records the box with the value it offered as its text after a line break.
    std::optional<QString> InputBox(QWidget* owner, const QString& text, const QString& title,
                                    const QString& value) override;
    void StandardErrorBox(QWidget* owner, const QString& text) override;
    QString OpenFileDialog(QWidget* owner, const QList<FileFilter>& filters) override;
    // Takes the next file chosen, as the open dialog does.
    QString SaveFileDialog(QWidget* owner, const QList<FileFilter>& filters,
                           const QString& suggested) override;
    void OpenUrl(const QString& url) override;

    // Answers for the next questions (true is Yes); a question with no answer
    // left fails the test.
    void AnswerNext(bool yes) { answers.push_back(yes); }
    // The answer (Yes, No or Cancel) for the next question
    // that can be called off.
    void AnswerNextOfThree(Answer answer) { threeAnswers.push_back(answer); }
    // What the next input box returns (nothing: cancelled); one with no
    // answer left fails the test.
    void TypeNext(std::optional<QString> typed) { typedAnswers.push_back(std::move(typed)); }
    // The file the next open dialog returns (empty: cancelled).
    void ChooseFile(const QString& path) { files.push_back(path); }

    std::vector<Box> boxes;
    std::vector<QString> urls;
    std::deque<bool> answers;
    std::deque<Answer> threeAnswers;
    std::deque<std::optional<QString>> typedAnswers;
    std::deque<QString> files;
    QList<FileFilter> lastFilters;
    QString lastSuggested;
};

} // namespace wm::test
