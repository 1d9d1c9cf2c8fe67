#include "app/shoppingcommand.h"

#include "app/commandline.h"
#include "catalogue/catalogue.h"
#include "stock/shopping.h"
#include "store/errors.h"
#include "store/settings.h"
#include "store/stockfile.h"

namespace wm {

ShoppingCommand PrintShoppingList(const QString& stockFile) {
    ShoppingCommand result;
    const QString shown = ShownPath(stockFile);
    try {
        // A missing file is not made: nothing is written for a list.
        if (!StockFileExists(stockFile))
            throw FileError(QString("Nie ma pliku magazynu „%1”.").arg(shown).toStdString());
        Catalogue stock;
        stock.assign(ReadStockFile(stockFile));
        Settings settings;
        ApplySettingsLine(stock.lineList(), settings);
        result.output = ShoppingCsv(ShoppingList(stock));
    } catch (const WarmelioError& error) {
        result.exitStatus = CommandLineMistake;
        result.errors = QString::fromStdString(error.what()) + "\n";
    }
    return result;
}

} // namespace wm
