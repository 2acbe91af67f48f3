// The headers nearly every file includes, precompiled once per target (cmake/KorvanePrecompiled).
// Warnings from inside them stay suppressed as for any system header.
#pragma GCC system_header
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>
