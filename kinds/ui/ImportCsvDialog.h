#pragma once
#include "kinds/stockcsv.h"

#include <QDialog>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace wm {

// What an import of a CSV file would do, before anything changes: the new
// kinds, the changed ones (each field old beside new) and the rows refused
// with their reasons; for a header it does not know, a row of columns the
// user maps. Accepted, it tells whether only the new kinds are wanted.
class TImportCsvF : public QDialog {
    Q_OBJECT
public:
    TImportCsvF(CsvTable table, const LineList& stock, QWidget* parent = nullptr);

    const ImportPreview& Preview() const { return preview_; }
    bool OnlyNew() const { return onlyNew_; }

    // A list shows at most this many rows; a note counts the rest.
    static constexpr int MostShown = 1000;

private:
    void BuildMapping();
    void ShowPreview();

    const CsvTable table_;
    const LineList& stock_;
    std::vector<CsvField> columns_;
    ImportPreview preview_;
    bool onlyNew_ = false;

    QLabel* PodsumowanieL = nullptr;
    QLabel* KolumnyL = nullptr;
    std::vector<QComboBox*> KolumnyCB;
    QTabWidget* ImportTC = nullptr;
    QTreeWidget* NoweLV = nullptr;
    QTreeWidget* ZmienioneLV = nullptr;
    QTreeWidget* OdrzuconeLV = nullptr;
    QPushButton* ZastosujWszystkoB = nullptr;
    QPushButton* TylkoNoweB = nullptr;
    QPushButton* AnulujB = nullptr;
};

} // namespace wm
