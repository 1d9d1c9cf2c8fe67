#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <string>

class QPlainTextEdit;
class QWidget;

namespace wm {

class Boxes;
class Catalogue;
struct Order;

// Puts a parts list read from the file's lines into the edit-list memo and
// says what became of its rows; a list that does not read leaves the memo as
// it was and says why.
void LoadBom(QPlainTextEdit* memo, const Boxes& boxes, const QString& path,
             const QStringList& fileLines);

// Asks the rate of an order in another currency than złoty, offering the last
// one (written with a decimal comma); the rate typed, in the stock's written
// form, or nothing when the user cancels. A rate that does not read, or is not
// above 0, is asked again.
std::optional<std::string> AskOrderRate(QWidget* owner, const Boxes& boxes, const Order& order,
                                        const std::string& lastRate);

// Puts an order's edit lines into the memo, each row matched to its kind at
// the rate (1 for złoty), and says what became of its rows.
void LoadOrder(QPlainTextEdit* memo, const Boxes& boxes, const QString& path, const Order& order,
               const Catalogue& stock, double rate);

} // namespace wm
