#pragma once
// SHA-256 of packs and catalogs as lower-case hex, the form the catalog records.
#include "platform/engine/Outcome.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

class PackHash {
public:
    static std::string OfBytes(std::string_view bytes);
    /// Streams the file; fails when it cannot be read. Safe on any thread.
    static Outcome<std::string> OfFile(const std::filesystem::path& file);
};

}  // namespace platform
