#pragma once
#include "catalogue/catalogue.h"
#include "catalogue/stockchanges.h"

#include <string>
#include <vector>

// A stock of the given lines with the path its changes take, freshly reset,
// the clock fixed: for tests that apply steps and read the lines after.
namespace wm::test {

struct ChangingStock {
    explicit ChangingStock(const std::vector<std::string>& lines) {
        stock.assign(PackedLines(lines));
        changes.Reset();
    }
    Catalogue stock;
    StockChanges changes{stock, [] { return std::string("2027-01-02 10:00:00"); }};
};

} // namespace wm::test
