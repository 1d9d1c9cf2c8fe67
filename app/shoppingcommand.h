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

} // namespace wm
