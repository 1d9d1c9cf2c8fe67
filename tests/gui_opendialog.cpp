// The real open dialog of the edit list's file load, with Qt's platform layer:
// it speaks Polish whatever the environment's language (the tests run with
// LANG=C.UTF-8 or none), and it starts in the folder of the file chosen last.
#include "store/stockfile.h"
#include "support/MainWindow.h"
#include "support/Printers.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

using namespace wm;
using wm::test::Ui;

namespace {

// What the dialog showed when it came up.
struct SeenDialog {
    QStringList buttons;
    QStringList labels;
    QString folder;
    QStringList filters;
    bool qtOwn = false;
};

class OpenDialogTest : public test::MainWindowTest<test::QtPlatform> {
protected:
    // Qt's dialog keeps where it was left in the user's settings; those of
    // the tests stay in a folder of their own.
    static void SetUpTestSuite() {
        static QTemporaryDir settings;
        qputenv("XDG_CONFIG_HOME", settings.path().toUtf8());
    }
    void SetUp() override {
        Open({std::string(DefaultKindLine)});
        Ui(*mainF).EdytujStanySB->click();
    }
    // Presses the load button; once the dialog is up, notes what it shows,
    // goes to the folder given, if any, and answers it with the file (an
    // empty path cancels).
    SeenDialog Load(const QString& file, const QString& goTo = {}) {
        SeenDialog seen;
        bool noted = false;
        int ticks = 0;
        QTimer poll;
        poll.callOnTimeout([&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                ADD_FAILURE() << "the dialog answered: " << box->text().toStdString();
                box->reject();
                return;
            }
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible()) return;
            if (!noted) {
                noted = true;
                for (const QPushButton* button : dialog->findChildren<QPushButton*>())
                    if (button->isVisible()) seen.buttons << button->text().remove('&');
                for (const QLabel* label : dialog->findChildren<QLabel*>())
                    if (label->isVisible()) seen.labels << label->text().remove('&');
                seen.folder = dialog->directory().absolutePath();
                seen.filters = dialog->nameFilters();
                seen.qtOwn = dialog->testOption(QFileDialog::DontUseNativeDialog);
                if (!goTo.isEmpty()) dialog->setDirectory(goTo);
                if (file.isEmpty()) return dialog->reject();
            }
            // A change of folder empties the name once the folder is listed,
            // so the name is typed into the folder where it stands until the
            // Open button takes it.
            const QFileInfo wanted(file);
            if (dialog->directory() != wanted.absoluteDir())
                dialog->setDirectory(wanted.absoluteDir());
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            if (name->text() != wanted.fileName()) name->setText(wanted.fileName());
            QPushButton* open =
                dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open);
            if (open->isEnabled()) return open->click();
            if (++ticks > 1000) {
                ADD_FAILURE() << "the dialog never took " << file.toStdString();
                dialog->reject();
            }
        });
        poll.start(5);
        Ui(*mainF).StanZPlikuSB->click();
        return seen;
    }
    QString MakeList(const QString& folder, const QString& name, const std::string& bytes) {
        EXPECT_TRUE(QDir(dir.path()).mkpath(folder));
        const QString path = dir.filePath(folder + "/" + name);
        test::WriteBytes(path, bytes);
        return path;
    }
};

TEST_F(OpenDialogTest, SpeaksPolishWhateverTheEnvironmentsLanguage) {
    ASSERT_FALSE(qgetenv("LANG").startsWith("pl"));
    const SeenDialog seen = Load({});
    EXPECT_TRUE(seen.qtOwn) << "a desktop's dialog would follow the environment's language";
    EXPECT_TRUE(seen.buttons.contains("Otwórz")) << seen.buttons.join(" | ").toStdString();
    EXPECT_TRUE(seen.buttons.contains("Anuluj")) << seen.buttons.join(" | ").toStdString();
    EXPECT_TRUE(seen.labels.contains("Nazwa pliku:")) << seen.labels.join(" | ").toStdString();
    EXPECT_EQ(seen.filters,
              (QStringList{"txt (*.txt)", "Lista części CSV (*.csv)", "Wszystkie pliki (*)"}));
}

// Only a file chosen moves the start: not a folder visited and left.
TEST_F(OpenDialogTest, StartsInTheFolderOfTheFileChosenLastInThisRun) {
    const QString first = MakeList("listy/stare", "pierwsza.txt", "<i|1|i> <n|R1|n>\r\n");
    const QString second = MakeList("inne", "druga.txt", "<i|2|i> <n|R2|n>\r\n");
    const QString firstFolder = QFileInfo(first).absolutePath();
    const QString secondFolder = QFileInfo(second).absolutePath();

    EXPECT_EQ(Load({}, secondFolder).folder, QDir::currentPath());
    EXPECT_EQ(Load(first).folder, QDir::currentPath());
    EXPECT_EQ(Ui(*mainF).StanIloscM->toPlainText(), "<i|1|i> <n|R1|n>");
    EXPECT_EQ(Load({}, secondFolder).folder, firstFolder);
    EXPECT_EQ(Load(second).folder, firstFolder);
    EXPECT_EQ(Ui(*mainF).StanIloscM->toPlainText(), "<i|2|i> <n|R2|n>");
    EXPECT_EQ(Load({}).folder, secondFolder);
}

} // namespace
