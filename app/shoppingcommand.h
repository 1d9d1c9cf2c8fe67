#pragma once
#include <QString>
#include <string>

namespace wm {

// What `warmelio --do-kupienia` prints: the stock file's shopping list as
// CSV (ShoppingCsv) on standard output, status 0; for a file that is missing
// or does not read, status 2 and a Polish message for standard error.
struct ShoppingCommand {
    int exitStatus = 0;
    std::string output;
    QString errors;
};
ShoppingCommand PrintShoppingList(const QString& stockFile);

// What `warmelio --eksport-csv` does: the whole stock as CSV (StockCsv) in
// output, or written into the target when one is named; a stock file that is
// missing or does not read ends with status 2, a target that cannot be
// written with status 1 and no file there, each with a Polish message.
ShoppingCommand ExportStockCsv(const QString& stockFile, const QString& target);

} // namespace wm
