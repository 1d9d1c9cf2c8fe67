#include "store/saving.h"

#include "store/settings.h"
#include "store/stockfile.h"

namespace wm {

void SaveStock(const LineList& lines, MainState& state, int32_t clientWidth, int32_t clientHeight,
               const QString& path) {
    state.WindowWidth = clientWidth;
    state.WindowHeight = clientHeight;
    state.SettingsText = BuildSettingsLine(state);
    std::vector<std::string> file;
    file.reserve(lines.size() + 1);
    file.push_back(state.SettingsText);
    file.insert(file.end(), lines.lines().begin(), lines.lines().end());
    WriteStockFile(path, file);
}

} // namespace wm
