#pragma once
#include "catalogue/stockchanges.h"
#include "stock/editlist.h"

#include <string>
#include <vector>

// An edit list applied to a catalogue as one step of a path of its own: for
// tests of the list's logic, where nothing is undone.
namespace wm::test {

// A catalogue of these kind lines, as a read stock holds them.
inline Catalogue StockOf(const std::vector<std::string>& lines) {
    Catalogue stock;
    stock.assign(lines);
    return stock;
}

template <class Apply> void InOneStep(Catalogue& stock, Apply&& apply) {
    StockChanges changes(stock, [] { return std::string(); });
    ChangeStep step = changes.Begin();
    apply(step);
}

inline void AddEditList(EditList& list, Catalogue& stock) {
    InOneStep(stock, [&](ChangeStep& step) { wm::AddEditList(list, step); });
}

inline void TakeEditList(EditList& list, Catalogue& stock) {
    InOneStep(stock, [&](ChangeStep& step) { wm::TakeEditList(list, step); });
}

} // namespace wm::test
