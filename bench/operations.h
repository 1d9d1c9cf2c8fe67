#pragma once
#include <vector>

namespace benchmark {
class State;
}

namespace wm::bench {

// Ends the benchmark with an error when a handler let an error through or
// the result is wrong: the path measured was not the one meant.
bool Broken(benchmark::State& state, bool wrong = false, const char* why = "");

// Registers every operation for every stock size, in kinds.
void RegisterOperations(const std::vector<int>& sizes);

} // namespace wm::bench
