#pragma once
#include "stock/shopping.h"

#include <QDialog>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QTreeView;

namespace wm {

// The shopping list (DoKupieniaF): the kinds below their minimum, copied as
// text, saved as CSV, or saved as one shop's quick order.
class TDoKupieniaF : public QDialog {
    Q_OBJECT
public:
    TDoKupieniaF(std::vector<ShoppingRow> rows, QWidget* parent = nullptr);

private:
    void KopiujBClick();
    void ZapiszCsvBClick();
    void ZapiszSklepBClick();
    // Writes the bytes to the file chosen; a failed write is told in an
    // error box naming the file, and leaves an older file there whole.
    void WriteChosen(const QString& path, const std::string& bytes);

    const std::vector<ShoppingRow> rows_;
    QLabel* DoKupieniaL = nullptr;
    QTreeView* DoKupieniaLV = nullptr;
    QPushButton* KopiujB = nullptr;
    QPushButton* ZapiszCsvB = nullptr;
    QLabel* SklepL = nullptr;
    QComboBox* SklepCB = nullptr;
    QPushButton* ZapiszSklepB = nullptr;
    QPushButton* DoKupieniaOK = nullptr;
};

} // namespace wm
