#pragma once
// One pack opened for reading: the entries of a zip file, read into memory on demand with
// libzip. Opening refuses the whole pack when any entry name is unsafe (absolute, "..", a
// backslash, an empty part), so an entry name can never steer a path, and when an entry is
// larger than a pack entry may be. Nothing is ever extracted to disk. Main thread or one owner.
#include "platform/engine/Outcome.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct zip;

namespace platform {

class PackArchive {
public:
    ~PackArchive();
    PackArchive(const PackArchive&) = delete;
    PackArchive& operator=(const PackArchive&) = delete;

    static Outcome<std::unique_ptr<PackArchive>> Open(const std::filesystem::path& file);

    /// Entry names of files (not folders), sorted.
    const std::vector<std::string>& Names() const { return names; }
    bool Contains(std::string_view name) const;
    /// The bytes of an entry; nothing when absent or unreadable.
    std::optional<std::string> Read(std::string_view name) const;

    /// A relative path of plain parts separated by '/': no leading '/', no "." or "..", no
    /// empty part, no backslash or control character.
    static Outcome<void> CheckEntryName(std::string_view name);

    static constexpr std::uint64_t MAX_ENTRY_BYTES = 64ull * 1024 * 1024;
    static constexpr std::uint64_t MAX_ENTRIES = 65536;

private:
    PackArchive() = default;
    zip* archive = nullptr;
    std::vector<std::string> names;
};

}  // namespace platform
