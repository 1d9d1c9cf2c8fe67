#pragma once
#include "widgets/Platform.h"

#include <utility>

namespace wm::bench {

// A platform that shows nothing and answers every question with Yes, so the
// handlers run their whole path without waiting for a user. Installed for its
// lifetime.
class SilentPlatform : public Platform {
public:
    SilentPlatform() { SetPlatform(this); }
    ~SilentPlatform() override { SetPlatform(nullptr); }
    SilentPlatform(const SilentPlatform&) = delete;
    SilentPlatform& operator=(const SilentPlatform&) = delete;

    void ErrorBox(QWidget*, const QString&, const QString&) override { ++boxes; }
    void InfoBox(QWidget*, const QString&, const QString&) override { ++boxes; }
    Answer QuestionBox(QWidget*, const QString&, const QString&) override;
    Answer QuestionCancelBox(QWidget* owner, const QString& text, const QString& title) override {
        return QuestionBox(owner, text, title);
    }
    // Takes the value offered.
    std::optional<QString> InputBox(QWidget*, const QString&, const QString&,
                                    const QString& value) override {
        ++boxes;
        return value;
    }
    void StandardErrorBox(QWidget*, const QString& text) override;
    // Chooses the file set here, once.
    QString OpenFileDialog(QWidget*, const QList<FileFilter>&) override {
        return std::exchange(chosenFile, {});
    }
    QString SaveFileDialog(QWidget* owner, const QList<FileFilter>& filters,
                           const QString&) override {
        return OpenFileDialog(owner, filters);
    }
    void OpenUrl(const QString&) override {}

    QString chosenFile;
    int boxes = 0;
    // An error no handler caught means the benchmark measured a broken path.
    int uncaught = 0;
    QString lastUncaught;
};

} // namespace wm::bench
