#pragma once
// The unique id of this installation: a random UUID made on first use and kept in a file of
// the data folder (owner-only), so every start reports the same value.
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

class DeviceId {
public:
    static constexpr const char* FILE_NAME = "device-id";

    /// The id kept in `file`, created there when missing. A damaged file is replaced. When the
    /// file cannot be written the id is still returned (logged), valid for this run only.
    static std::string LoadOrCreate(const std::filesystem::path& file);
    /// Whether `text` is a UUID in the 8-4-4-4-12 form.
    static bool IsValid(std::string_view text);
};

}  // namespace platform
