#pragma once
#include <vector>

namespace wm::bench {

// Registers every operation for every stock size, in kinds.
void RegisterOperations(const std::vector<int>& sizes);

} // namespace wm::bench
