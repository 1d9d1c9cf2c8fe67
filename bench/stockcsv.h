#pragma once
#include <vector>

namespace wm::bench {
// csv_export/N and csv_import/N for each size of stock.
void RegisterStockCsv(const std::vector<int>& sizes);
} // namespace wm::bench
