#pragma once
#include "about/ui/PageFetch.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QToolButton;

namespace wm {

// The About dialog: name and version, links, and the version check.
class TOProgramieF : public QDialog {
    Q_OBJECT
public:
    // Builds the dialog and runs FormCreate; the main window's caption must be
    // set by then. The version check compares with programVersion.
    TOProgramieF(const QWidget& mainF, double programVersion, QWidget* parent = nullptr);

    QLabel* NazwaProgL = nullptr;
    QLabel* Logo = nullptr;
    QToolButton* StronaSB = nullptr;
    QToolButton* KontaktSB = nullptr;
    QToolButton* WersjaNowaSB = nullptr;
    QPlainTextEdit* OpisM = nullptr;

    // Set once by FormCreate; the program never changes them (tests point the
    // page at a server of their own).
    QString ProgramPageAddress;
    QString AuthorMailAddress;
    QString DownloadAddress;
    int PageTimeoutMs = DefaultPageTimeoutMs;

    void FormCreate();
    void StronaSBClick();
    void KontaktSBClick();
    void WersjaNowaSBClick();

    void CentreOnScreen();

private:
    void BuildControls();
    const QWidget& MainF;
    double ProgramVersion;
};

} // namespace wm
