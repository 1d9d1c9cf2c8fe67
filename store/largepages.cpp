/*
 * Rounds a buffer's start up and its end down to two-megabyte bounds and asks the kernel for huge
 * pages between them, ignoring madvise's result.
 */
#include "store/largepages.h"

#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace wm {

void AskForLargePages(void* bytes, size_t size) {
#ifdef __linux__
    // Only the whole large pages within the buffer.
    constexpr uintptr_t largePage = 2 << 20;
    char* const start = static_cast<char*>(bytes);
    const auto base = reinterpret_cast<uintptr_t>(start);
    const uintptr_t from = (base + largePage - 1) & ~(largePage - 1);
    const uintptr_t to = (base + size) & ~(largePage - 1);
    // Two megabytes starting at one megabyte hold no whole large page: from equals to, and nothing
    // is asked.
    if (from < to) madvise(start + (from - base), to - from, MADV_HUGEPAGE);
#else
    (void)bytes;
    (void)size;
#endif
}

} // namespace wm
