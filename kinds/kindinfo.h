#pragma once
#include "catalogue/kindlist.h"

#include <string>
#include <string_view>
#include <vector>

namespace wm {

// Appends the details memo's lines for a kind line, with the statistics of
// the whole stock when they are given. A price or quantity that does not read throws
// ConversionError, leaving the lines appended so far. Given descriptionLine,
// the description's line is left empty and its index stored there (npos
// without a description): a long description is then not copied.
void AppendKindInfo(std::string_view kindLine, const KindTotals* stats,
                    std::vector<std::string>& memo, size_t* descriptionLine = nullptr);

} // namespace wm
