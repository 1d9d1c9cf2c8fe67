#pragma once
#include <cstddef>

namespace wm::test {

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WARMELIO_TEST_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define WARMELIO_TEST_SANITIZED 1
#endif

// As many kinds as the largest stocks hold, for the randomized comparisons
// with the definitions at full scale. The sanitizers slow everything many
// times over; built with them, a fifth of it.
#ifdef WARMELIO_TEST_SANITIZED
inline constexpr size_t LargeStockKinds = 200000;
#else
inline constexpr size_t LargeStockKinds = 1000000;
#endif

} // namespace wm::test
