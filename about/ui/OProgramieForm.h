#pragma once
#include "about/addresses.h"
#include "about/ui/PageFetch.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QToolButton;

namespace wm {

// Where the version check reads the program's page, and how long it waits
// for it (tests point it at a server of their own).
struct PageCheck {
    QString address = ProgramPageUrl;
    int timeoutMs = DefaultPageTimeoutMs;
};

// The About dialog: name and version, links, and the version check.
class TOProgramieF : public QDialog {
    Q_OBJECT
public:
    // Builds the dialog and runs FormCreate. The caption heads it (the main
    // window's); the version check compares with programVersion.
    TOProgramieF(const QString& caption, double programVersion, QWidget* parent = nullptr,
                 PageCheck page = {});

    void FormCreate();
    void StronaSBClick();
    void KontaktSBClick();
    void WersjaNowaSBClick();

    void CentreOnScreen();

private:
    void BuildControls();

    const QString caption_;
    const double programVersion_;
    const PageCheck page_;

    QLabel* NazwaProgL = nullptr;
    QLabel* Logo = nullptr;
    QToolButton* StronaSB = nullptr;
    QToolButton* KontaktSB = nullptr;
    QToolButton* WersjaNowaSB = nullptr;
    QPlainTextEdit* OpisM = nullptr;
};

} // namespace wm
