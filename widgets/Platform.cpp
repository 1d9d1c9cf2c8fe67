#include "widgets/Platform.h"

#include "store/errors.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QUrl>

namespace wm {
namespace {

// Every box of the program is shown here. Its text is shown as the very
// characters given: texts quote names and values from the stock file, and
// "<B>" or "<b>" in them would otherwise be taken for markup.
int ShowBox(QWidget* owner, QMessageBox::Icon icon, const QString& title, const QString& text,
            QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, title, QString(), buttons, owner);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
    return box.exec();
}

class QtPlatform final : public Platform {
public:
    void ErrorBox(QWidget* owner, const QString& text, const QString& title) override {
        ShowBox(owner, QMessageBox::Critical, title, text, QMessageBox::Ok);
    }
    void InfoBox(QWidget* owner, const QString& text, const QString& title) override {
        ShowBox(owner, QMessageBox::Information, title, text, QMessageBox::Ok);
    }
    Answer QuestionBox(QWidget* owner, const QString& text, const QString& title) override {
        const int answer =
            ShowBox(owner, QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No);
        return answer == QMessageBox::Yes ? Answer::Yes : Answer::No;
    }
    Answer QuestionCancelBox(QWidget* owner, const QString& text, const QString& title) override {
        switch (ShowBox(owner, QMessageBox::Question, title, text,
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        default:
            return Answer::Cancel;
        }
    }
    std::optional<QString> InputBox(QWidget* owner, const QString& text, const QString& title,
                                    const QString& value) override {
        QInputDialog box(owner);
        box.setWindowTitle(title);
        box.setLabelText(text);
        box.setTextValue(value);
        box.setOkButtonText("OK");
        box.setCancelButtonText("Anuluj");
        box.setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
        if (box.exec() != QDialog::Accepted) return std::nullopt;
        return box.textValue();
    }
    void StandardErrorBox(QWidget* owner, const QString& text) override {
        ShowBox(owner, QMessageBox::Critical, ApplicationTitle(), text, QMessageBox::Ok);
    }
    QString OpenFileDialog(QWidget* owner, const QList<FileFilter>& filters) override {
        return FileDialog(owner, filters, QFileDialog::AcceptOpen, {});
    }
    QString SaveFileDialog(QWidget* owner, const QList<FileFilter>& filters,
                           const QString& suggested) override {
        return FileDialog(owner, filters, QFileDialog::AcceptSave, suggested);
    }
    void OpenUrl(const QString& url) override { QDesktopServices::openUrl(QUrl(url)); }

private:
    QString FileDialog(QWidget* owner, const QList<FileFilter>& filters,
                       QFileDialog::AcceptMode mode, const QString& suggested) {
        QFileDialog dialog(owner);
        // Qt's own dialog, which the Polish translation reaches; a desktop's
        // dialog would speak the environment's language.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        // Not where Qt's dialog was left in another run or program.
        dialog.setDirectory(lastFolder_.isEmpty() ? QDir::currentPath() : lastFolder_);
        QStringList shown;
        for (const FileFilter& filter : filters)
            shown.push_back(QString("%1 (%2)").arg(filter.name, filter.pattern));
        dialog.setNameFilters(shown);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setAcceptMode(mode);
        if (!suggested.isEmpty()) dialog.selectFile(suggested);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
        QString chosen = dialog.selectedFiles().first();
        lastFolder_ = QFileInfo(chosen).absolutePath();
        return chosen;
    }

    // The folder of the file chosen last in this run, where the next open
    // dialog starts; until then it starts in the working folder.
    QString lastFolder_;
};

Platform* installed = nullptr;

} // namespace

Platform& CurrentPlatform() {
    static QtPlatform qtPlatform;
    return installed ? *installed : qtPlatform;
}

void SetPlatform(Platform* platform) {
    installed = platform;
}

QString ApplicationTitle() {
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    if (name.isEmpty()) return "Warmelio";
    return name.left(1).toUpper() + name.mid(1).toLower();
}

void ReportUncaught(QWidget* owner, const std::exception& error) {
    // The program's own errors carry Polish messages; what the libraries
    // throw is in English and gets the general message.
    const bool own = dynamic_cast<const WarmelioError*>(&error) != nullptr;
    const QString text = QString::fromStdString(StandardErrorText(own ? error.what() : ""));
    CurrentPlatform().StandardErrorBox(owner, text);
}

} // namespace wm
