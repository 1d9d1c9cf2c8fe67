#pragma once
#include "store/settings.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QSlider;
class QToolButton;

namespace wm {

// The settings dialog; it keeps no data of its own and edits the settings
// it is given, those of the stock the main window shows.
class TOpcjeF : public QDialog {
    Q_OBJECT
public:
    explicit TOpcjeF(Settings& settings, QWidget* parent = nullptr);

    void FormShow();
    void FormClose();
    void OpcjeOKClick();

    // Every way of closing (the button, the window's close button, Escape)
    // ends here, and each keeps what the controls show.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();

    Settings& settings_;
    QGroupBox* GroupBox1 = nullptr;
    QCheckBox* OPodpowiedziB = nullptr;
    QCheckBox* OKomIB = nullptr;
    QCheckBox* OKomBB = nullptr;
    QCheckBox* OKomPB = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QSlider* OProporcjeB = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QCheckBox* OSzukajDynB = nullptr;
    QCheckBox* OPokazStatB = nullptr;
    QGroupBox* GroupBox4 = nullptr;
    QCheckBox* OBezPolskichB = nullptr;
    QCheckBox* OWartosciB = nullptr;
    QGroupBox* GroupBox5 = nullptr;
    QComboBox* OCenyZamowienCB = nullptr;
    QToolButton* OpcjeOK = nullptr;
};

} // namespace wm
