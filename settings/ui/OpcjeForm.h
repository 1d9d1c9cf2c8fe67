#pragma once
#include <QDialog>

namespace wm {

class TMainF;

// The settings dialog; it keeps no data of its own and edits the main window's fields.
class TOpcjeF : public QDialog {
    Q_OBJECT
public:
    explicit TOpcjeF(TMainF& mainF, QWidget* parent = nullptr);

private:
    TMainF& MainF;
};

} // namespace wm
