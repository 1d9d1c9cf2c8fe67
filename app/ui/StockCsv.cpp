// The whole stock to and from CSV: the export written where the user says,
// the import previewed in its dialog and applied as one step.
#include "kinds/stockcsv.h"
#include "app/ui/MainForm.h"
#include "kinds/ui/ImportCsvDialog.h"
#include "store/codepage.h"
#include "store/errors.h"
#include "widgets/KindListBox.h"
#include "widgets/Platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QToolButton>

namespace wm {
namespace {

const QList<FileFilter> StockCsvFilters = {{"Arkusz CSV", "*.csv"}, {"Wszystkie pliki", "*"}};

} // namespace

void TMainF::EksportCsvSBClick() {
    const QString path = CurrentPlatform().SaveFileDialog(this, StockCsvFilters, "magazyn.csv");
    if (path.isEmpty()) return;
    try {
        const QByteArray csv = StockCsv(document_.Stock());
        WriteCsvFile(path, std::string_view(csv.data(), static_cast<size_t>(csv.size())));
    } catch (const FileError& error) {
        CurrentPlatform().ErrorBox(this, QString::fromStdString(error.what()), "Błąd zapisu");
    }
}

void TMainF::ImportCsvSBClick() {
    const QString path = CurrentPlatform().OpenFileDialog(this, StockCsvFilters);
    if (path.isEmpty()) return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        CurrentPlatform().ErrorBox(this,
                                   QString("Nie można odczytać pliku „%1”: %2")
                                       .arg(QDir::toNativeSeparators(path), file.errorString()),
                                   "Import z CSV");
        return;
    }
    const QByteArray bytes = file.readAll();
    TImportCsvF dialog(ReadCsvTable(std::string_view(bytes.data(), bytes.size())),
                       document_.Stock().lineList(), this);
    if (dialog.exec() != QDialog::Accepted) return;
    ApplyImport(dialog.Preview(), dialog.OnlyNew(), document_.Changes(),
                FromUnicode(QFileInfo(path).fileName()));
    RefreshKindList();
    ShowKindInfo();
}

} // namespace wm
