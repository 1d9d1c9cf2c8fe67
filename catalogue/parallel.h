#pragma once
#include <QThread>
#include <algorithm>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace wm {

// Runs work(part) for every part from 0 to parts - 1, the first on this
// thread and each other on a thread of its own; once all have ended, the
// first failure is thrown again here.
template <class F> void RunParts(size_t parts, F&& work) {
    std::exception_ptr failure;
    std::mutex failureLock;
    const auto guarded = [&](size_t part) {
        try {
            work(part);
        } catch (...) {
            const std::lock_guard lock(failureLock);
            if (!failure) failure = std::current_exception();
        }
    };
    std::vector<std::thread> helpers;
    try {
        for (size_t part = 1; part < parts; ++part)
            helpers.emplace_back(guarded, part);
    } catch (...) {
        // A thread that cannot start: its part is done here instead.
        for (size_t part = helpers.size() + 1; part < parts; ++part)
            guarded(part);
    }
    guarded(0);
    for (std::thread& helper : helpers)
        helper.join();
    if (failure) std::rethrow_exception(failure);
}

// What one part of a pass writes as it goes, on a cache line of its own:
// results of two parts side by side would pass their line from core to core
// at every write.
template <class T> struct alignas(64) PartResult { T value; };

// The parts a large pass is shared out in: one a core the program may run
// on, none smaller than `least` items. The cores are those of its affinity:
// more threads than those would wait on each other.
inline size_t PartsFor(size_t count, size_t least) {
    const size_t cores = static_cast<size_t>(std::max(1, QThread::idealThreadCount()));
    return std::clamp<size_t>(count / least, 1, cores);
}

} // namespace wm
