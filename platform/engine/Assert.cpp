/*
 * Logs a failed assertion with its reason and place, then aborts; abort() does not return, as
 * [[noreturn]] demands.
 */
#include "platform/engine/Assert.h"

#include "platform/engine/Log.h"

#include <cstdlib>

namespace platform {

void AssertFailed(const char* condition, std::string_view why, const char* file, int line) {
    Log::Error("assertion failed: {} ({}) at {}:{}", condition, why, file, line);
    std::abort();
}

}  // namespace platform
