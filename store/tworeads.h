#pragma once
#include <cstddef>

namespace wm {

// Reads the first `size` bytes of the open file `handle` (a file descriptor)
// into `into` as two halves at once, the first on a thread of its own. At a
// hundred megabytes most of a read is the system faulting in the pages and
// copying into them, and two cores do that in about half the time. False
// when the bytes could not all be read so: no reads at a given place on this
// system, no thread, a read error, or a file shorter than `size` by now. The
// caller then reads the file the plain way, which reports any error.
bool ReadInTwoHalves(int handle, char* into, size_t size);

} // namespace wm
