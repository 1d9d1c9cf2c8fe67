#include "store/tworeads.h"

#include "store/stockfile.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <system_error>
#include <thread>

#if defined(__unix__) || defined(__APPLE__)
#include <cerrno>
#include <unistd.h>
#define WM_POSITIONAL_READS 1
#endif

namespace wm {

#ifdef WM_POSITIONAL_READS
namespace {

// Up to size bytes from offset on; fewer only where the file ends, and
// nothing for certain after an error.
size_t ReadAt(int handle, char* into, size_t size, size_t offset) {
    size_t done = 0;
    while (done < size) {
        const ssize_t got = ::pread(handle, into + done, std::min(size - done, StockFilePiece),
                                    static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<size_t>(got);
    }
    return done;
}

} // namespace
#endif

bool ReadInTwoHalves(int handle, char* into, size_t size) {
#ifdef WM_POSITIONAL_READS
    if (handle < 0) return false;
    // Halved where a page of the block begins, so that no page is faulted in
    // from both threads.
    constexpr uintptr_t pageSize = 4096;
    const auto base = reinterpret_cast<uintptr_t>(into);
    const uintptr_t middle = (base + size / 2) & ~(pageSize - 1);
    const size_t half = middle > base ? static_cast<size_t>(middle - base) : size / 2;
    size_t first = 0;
    std::optional<std::thread> other;
    try {
        other.emplace([&] { first = ReadAt(handle, into, half, 0); });
    } catch (const std::system_error&) {
        return false;
    }
    const size_t second = ReadAt(handle, into + half, size - half, half);
    other->join();
    return first == half && second == size - half;
#else
    (void)handle;
    (void)into;
    (void)size;
    return false;
#endif
}

} // namespace wm
