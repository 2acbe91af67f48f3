#pragma once
// The built-in content's files as the template library reads them, for tests that serve a scene
// of their own beside them.
#include "platform/engine/DataFolder.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace support {

/// The file at `path` under the content root; nothing when it cannot be read.
inline std::optional<std::string> ReadContentFile(const std::string& path) {
    std::ifstream in(platform::DataFolder::ContentRoot() / path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace support
