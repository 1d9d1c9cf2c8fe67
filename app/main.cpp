#include "about/ui/OProgramieForm.h"
#include "app/ui/Application.h"
#include "app/ui/MainForm.h"
#include "app/ui/Platform.h"
#include "settings/ui/OpcjeForm.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    wm::LineList& stockLines = wm::GlobalStockLines(); // exists, empty, before the application
    QApplication app(argc, argv);
    wm::InstallPolishTranslation(app);
    try {
        wm::TMainF mainF(stockLines, QCoreApplication::applicationDirPath());
        wm::TOProgramieF oProgramieF(mainF, &mainF);
        wm::TOpcjeF opcjeF(mainF, &mainF);
        mainF.OProgramieF = &oProgramieF;
        mainF.OpcjeF = &opcjeF;
        mainF.ShowCentred();
        return app.exec();
    } catch (const std::exception& error) {
        wm::ReportUncaught(nullptr, error);
    } catch (...) {
        wm::ReportUncaught(nullptr, std::runtime_error(""));
    }
    // The program could not go on: the error is reported and the exit code says so.
    return 1;
}
