#pragma once
// Writes a pack reproducibly: entries sorted by name, one fixed time stamp, fixed permissions,
// deflate at a fixed level, no extra fields. The same entries give the same bytes on any
// machine with the same zlib, whatever the files' times, owners or umask.
#include "platform/engine/Outcome.h"

#include <filesystem>
#include <map>
#include <string>

namespace platform {

class PackWriter {
public:
    /// Fails on an unsafe name (see PackArchive::CheckEntryName) or a duplicate.
    Outcome<void> Add(std::string name, std::string bytes);
    /// Writes the zip (through a temporary beside it, then a rename).
    Outcome<void> Write(const std::filesystem::path& file) const;
    size_t Count() const { return entries.size(); }

    /// 2000-01-01 00:00:00 UTC: zip times have no zone, so every entry gets this one.
    static constexpr long long FIXED_TIME = 946684800;

private:
    std::map<std::string, std::string> entries;
};

}  // namespace platform
