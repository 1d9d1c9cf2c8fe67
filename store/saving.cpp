#include "store/saving.h"

#include "store/settings.h"
#include "store/stockfile.h"

namespace wm {

StockFileStamp SaveStock(const LineList& lines, MainState& state, int32_t clientWidth,
                         int32_t clientHeight, const QString& path) {
    state.WindowWidth = clientWidth;
    state.WindowHeight = clientHeight;
    state.SettingsText = BuildSettingsLine(state);
    return WriteStockFile(path, state.SettingsText, lines.lines());
}

} // namespace wm
