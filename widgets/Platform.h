#pragma once
#include <QList>
#include <QString>
#include <exception>
#include <optional>

#include <cstdint>

class QWidget;

namespace wm {

// The answer of a question box. The numbers are the ones LastAnswer records.
enum class Answer : int32_t { Yes = 6, No = 7, Cancel = 2 };

// One filter of the open-file dialog: shown as "name (pattern)".
struct FileFilter {
    QString name;
    QString pattern;
    bool operator==(const FileFilter&) const = default;
};

// The services of the desktop the program asks for: message boxes, the
// file dialogs and opening a link. Qt provides them in the program; tests
// install a scripted implementation that records every box and answers every
// question.
class Platform {
public:
    virtual ~Platform() = default;

    // Modal over owner; a null owner stands alone.
    virtual void ErrorBox(QWidget* owner, const QString& text, const QString& title) = 0;
    virtual void InfoBox(QWidget* owner, const QString& text, const QString& title) = 0;
    // Yes or No.
    virtual Answer QuestionBox(QWidget* owner, const QString& text, const QString& title) = 0;
    // The same with a third button, Cancel, which Escape and closing the box
    // answer too.
    virtual Answer QuestionCancelBox(QWidget* owner, const QString& text, const QString& title) = 0;
    // A one-line answer typed into a box that starts with value; nothing when
    // the user cancels.
    virtual std::optional<QString> InputBox(QWidget* owner, const QString& text,
                                            const QString& title, const QString& value) = 0;
    // The box for errors no handler catches: the text already ends with a full
    // stop; the caption is the application's title.
    virtual void StandardErrorBox(QWidget* owner, const QString& text) = 0;
    // The chosen file, or the empty text when the user cancels. The first
    // filter is the one selected when the dialog opens; the dialog starts in
    // the folder of the file chosen last in this run (at first the working
    // folder) and speaks Polish.
    virtual QString OpenFileDialog(QWidget* owner, const QList<FileFilter>& filters) = 0;
    // The file to write, or the empty text when the user cancels: the same
    // dialog asking for a new name, which starts as suggested; a file that
    // exists is written over only when the user agrees.
    virtual QString SaveFileDialog(QWidget* owner, const QList<FileFilter>& filters,
                                   const QString& suggested) = 0;
    // Hands a web or mail link to the desktop; the answer is ignored.
    virtual void OpenUrl(const QString& url) = 0;
};

Platform& CurrentPlatform();
// Installs a platform (tests); nullptr brings back the Qt one.
void SetPlatform(Platform* platform);

// The application's title: the executable's name without extension, first
// letter upper case and the rest lower case.
QString ApplicationTitle();

// The one place where errors that no handler caught are reported.
void ReportUncaught(QWidget* owner, const std::exception& error);

// Runs a handler; an error escaping it ends it and is reported.
template <class F> void Guarded(QWidget* owner, F&& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        ReportUncaught(owner, error);
    }
}

} // namespace wm
