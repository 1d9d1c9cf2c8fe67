#pragma once
#include "store/stocklines.h"

#include <cstdint>
#include <string>

namespace wm {

// Keep leaves prices as they are; Last takes the order's price; Weighted
// averages the price on hand and the order's, weighted by the pieces on hand
// before and the pieces added.
enum class PriceUpdate { Keep = 0, Last = 1, Weighted = 2 };

// The settings the stock file keeps in its first line, as last read or saved.
struct Settings {
    // The settings line as read or last built, kept to be written back.
    std::string SettingsText;
    bool ShowHints = false;
    bool ShowInfo = false;
    bool ShowErrors = false;
    bool AskConfirm = false;
    bool DynamicSearch = false;
    bool ShowStats = false;
    int32_t Proportion = 0;
    int32_t WindowWidth = 0;
    int32_t WindowHeight = 0;
    // The search's two ways beyond the text as typed: a text without Polish
    // letters finds them too; a text that is a part's value finds it in its
    // other forms. Written after the window's size, and only when set.
    bool searchWithoutPolish = false;
    bool recognizeValues = false;
    // What adding a list read from a shop's order does to its kinds' prices.
    // Each of the three below is written after the search's ways, and only
    // when it differs from its default.
    PriceUpdate priceUpdate = PriceUpdate::Keep;
    // Prices taken from orders, which shops give without VAT, are kept with
    // VAT added.
    bool grossPrices = false;
    // The exchange rate last typed for an order in another currency, in the
    // written number form; empty when none was.
    std::string orderRate;
};

// Whether two settings differ in what the settings dialog sets: the
// switches and Proportion. The window's size is saved with them, but a
// resize is no choice worth asking about before closing.
bool SameChoices(const Settings& a, const Settings& b);

// Reads line 0 into the settings and, when it is the settings line, takes it
// off the list; otherwise the fallback values apply.
void ApplySettingsLine(LineList& lines, Settings& state);

// The settings line for the current settings and WindowWidth x WindowHeight.
std::string BuildSettingsLine(const Settings& state);

} // namespace wm
