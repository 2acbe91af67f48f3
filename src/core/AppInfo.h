#pragma once
// What this build of the client is: its version as built.
#include <string_view>

namespace Korvane {

/// The version the client was built as (the CMake project version).
std::string_view BuildVersion();

}  // namespace Korvane
