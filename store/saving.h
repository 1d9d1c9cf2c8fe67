#pragma once
#include "store/settings.h"
#include "store/stockfile.h"
#include "store/stocklines.h"

#include <QString>
#include <cstdint>

namespace wm {

// Saves the stock: takes the client size into WindowWidth and WindowHeight,
// builds SettingsText from the settings, and writes it in front of every kind
// line to the file at path. The lines themselves are not touched, so they
// stay as they were whatever the write does. Throws FileError, and then the
// old file is whole (WriteStockFile). Returns the new file's stamp.
StockFileStamp SaveStock(const LineList& lines, Settings& settings, int32_t clientWidth,
                         int32_t clientHeight, const QString& path);

} // namespace wm
