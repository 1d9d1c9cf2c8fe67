#include "about/ui/OProgramieForm.h"
#include "app/stocklocation.h"
#include "app/ui/Application.h"
#include "app/ui/CommandLine.h"
#include "app/ui/MainForm.h"
#include "settings/ui/OpcjeForm.h"
#include "widgets/Platform.h"

#include <QApplication>

// An installed copy keeps its stock in the user's data folder
// (packaging/Packaging.cmake builds the installed executable with this set).
#ifdef WARMELIO_INSTALLED_LAYOUT
constexpr wm::StockHome Home = wm::StockHome::UserDataFolder;
#else
constexpr wm::StockHome Home = wm::StockHome::ProgramFolder;
#endif

int main(int argc, char* argv[]) {
    // The stock outlives the application and every window on it.
    wm::Catalogue stockLines;
    const wm::CommandLine commandLine = wm::ReadCommandLine(argc, argv, Home);
    if (commandLine.exitStatus) return *commandLine.exitStatus;
    QApplication app(argc, argv);
    wm::InstallPolishTranslation(app);
    QGuiApplication::setDesktopFileName("pl.warmelio.Warmelio");
    return wm::RunReportingFatalErrors([&] {
        const QString programDir = QCoreApplication::applicationDirPath();
        wm::TMainF mainF(stockLines, programDir,
                         wm::ChooseStockFile(Home, programDir, commandLine.stockFile));
        wm::TOProgramieF oProgramieF(mainF.windowTitle(), mainF.Document().ProgramVersion(),
                                     &mainF);
        wm::TOpcjeF opcjeF(mainF.Document().Options(), &mainF);
        mainF.SetDialogs(&oProgramieF, &opcjeF);
        mainF.ShowCentred();
        return QApplication::exec();
    });
}
