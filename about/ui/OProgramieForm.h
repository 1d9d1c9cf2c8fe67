#pragma once
#include <QDialog>

namespace wm {

class TMainF;

// The About dialog: name and version, links, and the version check.
class TOProgramieF : public QDialog {
    Q_OBJECT
public:
    explicit TOProgramieF(TMainF& mainF, QWidget* parent = nullptr);

private:
    TMainF& MainF;
};

} // namespace wm
