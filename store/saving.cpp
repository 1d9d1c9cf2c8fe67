/*
 * Refreshes the settings before writing them with the stock; a write that throws still leaves the
 * new size and SettingsText in settings.
 */
#include "store/saving.h"

#include "store/settings.h"
#include "store/stockfile.h"

namespace wm {

StockFileStamp SaveStock(const LineList& lines, Settings& settings, int32_t clientWidth,
                         int32_t clientHeight, const QString& path) {
    settings.WindowWidth = clientWidth;
    settings.WindowHeight = clientHeight;
    settings.SettingsText = BuildSettingsLine(settings);
    return WriteStockFile(path, settings.SettingsText, lines.packed());
}

} // namespace wm
