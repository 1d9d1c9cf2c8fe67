#pragma once
#include <cstddef>

namespace wm {

// Asks that the memory be given in pages of two megabytes rather than four
// kilobytes, for a large buffer about to be filled at once: a five-hundredth
// of the page faults. Only a hint, and nothing where the system has none.
void AskForLargePages(void* bytes, size_t size);

// Room for the elements in a vector or a string, in large pages when the
// system has them, before they are written.
template <class Container> void ReserveInLargePages(Container& container, size_t count) {
    container.reserve(count);
    AskForLargePages(container.data(), container.capacity() * sizeof(*container.data()));
}

} // namespace wm
