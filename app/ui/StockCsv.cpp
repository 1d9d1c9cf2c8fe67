// The whole stock to and from CSV: the export written where the user says,
// the import previewed in its dialog and applied as one step.
#include "kinds/stockcsv.h"
#include "app/ui/MainForm.h"
#include "kinds/ui/ImportCsvDialog.h"
#include "stock/ui/EditListPanel.h"
#include "store/codepage.h"
#include "store/errors.h"
#include "widgets/KindListBox.h"
#include "widgets/Platform.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QToolButton>
#include <utility>
#include <vector>

namespace wm {
namespace {

const QList<FileFilter> StockCsvFilters = {{"Arkusz CSV", "*.csv"}, {"Wszystkie pliki", "*"}};

// Hides the buttons while the watched panel is shown, however it is shown;
// the events to the parent come also while the window is not yet on screen.
class HiddenWhileShown : public QObject {
public:
    HiddenWhileShown(QWidget* panel, std::vector<QWidget*> buttons)
        : QObject(panel), buttons_(std::move(buttons)) {
        panel->installEventFilter(this);
        Follow(!panel->isHidden());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
            Follow(event->type() == QEvent::ShowToParent);
        return QObject::eventFilter(watched, event);
    }

private:
    void Follow(bool shown) {
        for (QWidget* button : buttons_)
            button->setHidden(shown);
    }
    std::vector<QWidget*> buttons_;
};

} // namespace

void TMainF::FollowEditListWithCsvButtons() {
    new HiddenWhileShown(EdytujStanyP, {EksportCsvSB, ImportCsvSB});
}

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
