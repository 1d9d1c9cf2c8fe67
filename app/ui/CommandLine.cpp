#include "app/ui/CommandLine.h"

#include "app/shoppingcommand.h"
#include "app/ui/Application.h"

#include <QCoreApplication>
#include <cstdio>

namespace wm {

CommandLine ReadCommandLine(int& argc, char* argv[], StockHome home) {
    // A core application of its own, gone before the real one is made: for
    // the translators, and for the arguments as the system gives them (in
    // full Unicode on Windows too).
    QCoreApplication probe(argc, argv);
    InstallPolishTranslation(probe);
    CommandLine commandLine = ParseCommandLine(QCoreApplication::arguments());
    std::fputs(commandLine.output.toLocal8Bit().constData(), stdout);
    std::fputs(commandLine.errors.toLocal8Bit().constData(), stderr);
    if ((commandLine.shoppingList || commandLine.stockCsv) && !commandLine.exitStatus) {
        const QString stockFile =
            ChooseStockFile(home, QCoreApplication::applicationDirPath(), commandLine.stockFile);
        const ShoppingCommand printed = commandLine.stockCsv
                                            ? ExportStockCsv(stockFile, commandLine.stockCsvTarget)
                                            : PrintShoppingList(stockFile);
        // The CSV's own bytes: UTF-8 with its mark, whatever the locale.
        std::fwrite(printed.output.data(), 1, printed.output.size(), stdout);
        std::fputs(printed.errors.toLocal8Bit().constData(), stderr);
        commandLine.exitStatus = printed.exitStatus;
    }
    return commandLine;
}

} // namespace wm
