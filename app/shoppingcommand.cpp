/*
 * Runs the two windowless commands, which turn a stock file into CSV text. Both go through
 * WithStock, which reads the file, removes the settings line and calls the given maker; errors
 * come back as a status and a message for the caller to print. The export may then move its text
 * from the output into a target file.
 */
#include "app/shoppingcommand.h"

#include "app/commandline.h"
#include "catalogue/catalogue.h"
#include "kinds/stockcsv.h"
#include "stock/shopping.h"
#include "store/errors.h"
#include "store/settings.h"
#include "store/stockfile.h"

#include <functional>

namespace wm {

namespace {

// The stock file's kinds, its settings line taken off. A missing file is not
// made: nothing is written for a command.
ShoppingCommand WithStock(const QString& stockFile,
                          const std::function<std::string(Catalogue&)>& make) {
    ShoppingCommand result;
    const QString shown = ShownPath(stockFile);
    try {
        if (!StockFileExists(stockFile))
            throw FileError(QString("Nie ma pliku magazynu „%1”.").arg(shown).toStdString());
        Catalogue stock;
        stock.assign(ReadStockFile(stockFile));
        Settings settings;
        // Called for taking the line off; the settings it reads are dropped on return.
        ApplySettingsLine(stock.lineList(), settings);
        // Assigned only once the maker has returned, so a failure leaves the output empty.
        result.output = make(stock);
    } catch (const WarmelioError& error) {
        result.exitStatus = CommandLineMistake;
        result.errors = QString::fromStdString(error.what()) + "\n";
    }
    return result;
}

} // namespace

ShoppingCommand PrintShoppingList(const QString& stockFile) {
    return WithStock(stockFile, [](Catalogue& stock) { return ShoppingCsv(ShoppingList(stock)); });
}

ShoppingCommand ExportStockCsv(const QString& stockFile, const QString& target) {
    ShoppingCommand result =
        WithStock(stockFile, [](Catalogue& stock) { return StockCsv(stock).toStdString(); });
    if (result.exitStatus != 0 || target.isEmpty()) return result;
    try {
        WriteCsvFile(target, result.output);
    } catch (const FileError& error) {
        result.exitStatus = 1;
        result.errors = QString::fromStdString(error.what()) + "\n";
    }
    // Reached after a failed write too: once a target is named, no CSV goes to standard output.
    result.output.clear();
    return result;
}

} // namespace wm
