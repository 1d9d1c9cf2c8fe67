/*
 * Sets up Qt's Polish texts and wraps the program's run so that an escaping exception becomes a
 * report and exit code 1.
 */
#include "app/ui/Application.h"

#include "widgets/Platform.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace wm {

void InstallPolishTranslation(QCoreApplication& app) {
    // The application owns the translator, which must live as long as it is installed; one that
    // fails to load is deleted at once.
    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Polish, QLocale::Poland), "qtbase", "_",
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

int RunReportingFatalErrors(const std::function<int()>& program) {
    try {
        return program();
    } catch (const std::exception& error) {
        ReportUncaught(nullptr, error);
    } catch (...) {
        ReportUncaught(nullptr, std::runtime_error(""));
    }
    return 1;
}

} // namespace wm
