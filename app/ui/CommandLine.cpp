#include "app/ui/CommandLine.h"

#include "app/ui/Application.h"

#include <QCoreApplication>
#include <cstdio>

namespace wm {

CommandLine ReadCommandLine(int& argc, char* argv[]) {
    // A core application of its own, gone before the real one is made: for
    // the translators, and for the arguments as the system gives them (in
    // full Unicode on Windows too).
    QCoreApplication probe(argc, argv);
    InstallPolishTranslation(probe);
    CommandLine commandLine = ParseCommandLine(QCoreApplication::arguments());
    std::fputs(commandLine.output.toLocal8Bit().constData(), stdout);
    std::fputs(commandLine.errors.toLocal8Bit().constData(), stderr);
    return commandLine;
}

} // namespace wm
