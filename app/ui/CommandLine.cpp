#include "app/ui/CommandLine.h"

#include "app/ui/Application.h"

#include <QCoreApplication>
#include <cstdio>

namespace wm {

CommandLine ReadCommandLine(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // A core application of its own, for the translators only. Its one
    // argument names the program in the help however it was started.
    char name[] = "warmelio";
    char* probeArgv[] = {name, nullptr};
    int probeArgc = 1;
    QCoreApplication probe(probeArgc, probeArgv);
    InstallPolishTranslation(probe);
    CommandLine commandLine = ParseCommandLine(arguments);
    std::fputs(commandLine.output.toLocal8Bit().constData(), stdout);
    std::fputs(commandLine.errors.toLocal8Bit().constData(), stderr);
    return commandLine;
}

} // namespace wm
