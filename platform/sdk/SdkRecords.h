#pragma once
// Reads back a JSONL sink of the SDK layers, where tests and flows check what was reported.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <vector>

namespace platform {

class SdkRecords {
public:
    /// Every record in `file`, oldest first; a missing file gives none, lines that are not
    /// JSON are skipped.
    static std::vector<nlohmann::json> Read(const std::filesystem::path& file);
};

}  // namespace platform
