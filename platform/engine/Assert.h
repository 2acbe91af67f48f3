#pragma once
// The one assertion macro. On in dev and asan builds (KORVANE_ASSERTS), compiled out in release.
#include <string_view>

namespace platform {
[[noreturn]] void AssertFailed(const char* condition, std::string_view why, const char* file,
                               int line);
}

#if defined(KORVANE_ASSERTS) && KORVANE_ASSERTS
#define KV_ASSERT(cond, why)                                                     \
    do {                                                                         \
        if (!(cond)) ::platform::AssertFailed(#cond, (why), __FILE__, __LINE__); \
    } while (false)
#else
#define KV_ASSERT(cond, why) \
    do {                     \
        (void)sizeof(cond);  \
    } while (false)
#endif
