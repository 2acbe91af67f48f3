// libFuzzer target: the flow parser must turn any text into a flow or a failure value, never
// crash, hang or throw.
#include "app/Flow.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto flow = Korvane::App::ParseFlow(text, "fuzz.yaml");
    if (!flow && flow.Error().rfind("fuzz.yaml:", 0) != 0) __builtin_trap();
    return 0;
}
