/*
 * Reads zip files through libzip in two stages. Open walks the zip's whole directory and refuses
 * the pack on the first entry that breaks a rule, leaving a sorted list of file names behind.
 * Contains searches that list, and Read asks Contains first, so a name that Open did not list is
 * not looked up in the zip. The object owns the libzip handle until its destructor.
 */
#include "platform/assets/PackArchive.h"

#include <fmt/format.h>
#include <zip.h>

#include <algorithm>

namespace platform {

PackArchive::~PackArchive() {
    // zip_discard closes the handle without writing, and it also frees it when Open fails after
    // handing it to the pack.
    if (archive) zip_discard(archive);
}

Outcome<void> PackArchive::CheckEntryName(std::string_view name) {
    auto refuse = [&](std::string_view why) {
        return Outcome<void>::Failure(fmt::format("unsafe entry name \"{}\": {}", name, why));
    };
    if (name.empty()) return refuse("empty");
    if (name.front() == '/') return refuse("absolute");
    for (char c : name)
        if (c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return refuse("backslash or control character");
    size_t start = 0;
    // The loop runs on start == size so that a trailing slash is caught: "a/" gives "a", then
    // start 2 equals the size and the part is empty. For "a/b" the parts are "a" and "b", and the
    // break ends it.
    while (start <= name.size()) {
        const size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (part.empty()) return refuse("empty part");
        if (part == "." || part == "..") return refuse("\".\" or \"..\"");
        if (end == name.size()) break;
        start = end + 1;
    }
    if (name.size() >= 2 && name[1] == ':') return refuse("drive letter");
    return Outcome<void>::Success();
}

Outcome<std::unique_ptr<PackArchive>> PackArchive::Open(const std::filesystem::path& file) {
    using R = Outcome<std::unique_ptr<PackArchive>>;
    int error = 0;
    zip* opened = zip_open(file.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!opened) {
        zip_error_t details;
        zip_error_init_with_code(&details, error);
        std::string why = zip_error_strerror(&details);
        zip_error_fini(&details);
        return R::Failure(fmt::format("{}: not a readable zip: {}", file.filename().string(), why));
    }
    std::unique_ptr<PackArchive> pack(new PackArchive());
    pack->archive = opened;
    const zip_int64_t count = zip_get_num_entries(opened, 0);
    if (count < 0 || static_cast<std::uint64_t>(count) > MAX_ENTRIES)
        return R::Failure(fmt::format("{}: too many entries", file.filename().string()));
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        // Raw names are the stored bytes without conversion. Read uses the same flag, so its
        // lookups compare the same bytes.
        if (zip_stat_index(opened, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW, &stat) != 0 ||
            !(stat.valid & ZIP_STAT_NAME) || !(stat.valid & ZIP_STAT_SIZE))
            return R::Failure(fmt::format("{}: unreadable entry {}", file.filename().string(), i));
        std::string_view name = stat.name;
        // One slash is removed because "themes/" would otherwise end in an empty part; "themes//"
        // is still refused.
        if (name.ends_with('/')) name.remove_suffix(1);  // a folder entry
        if (auto safe = CheckEntryName(name); !safe)
            return R::Failure(fmt::format("{}: {}", file.filename().string(), safe.Error()));
        if (stat.size > MAX_ENTRY_BYTES)
            return R::Failure(
                fmt::format("{}: entry {} is too large", file.filename().string(), name));
        // stat.name still has its slash, so folders are checked but not listed.
        if (!std::string_view(stat.name).ends_with('/')) pack->names.emplace_back(name);
    }
    // Sorting brings equal names together for the duplicate check and is what the binary search in
    // Contains relies on.
    std::sort(pack->names.begin(), pack->names.end());
    if (std::adjacent_find(pack->names.begin(), pack->names.end()) != pack->names.end())
        return R::Failure(fmt::format("{}: duplicate entry names", file.filename().string()));
    return R::Success(std::move(pack));
}

bool PackArchive::Contains(std::string_view name) const {
    return std::binary_search(names.begin(), names.end(), name);
}

std::optional<std::string> PackArchive::Read(std::string_view name) const {
    if (!Contains(name)) return std::nullopt;
    const std::string key(name);
    zip_stat_t stat;
    if (zip_stat(archive, key.c_str(), ZIP_FL_ENC_RAW, &stat) != 0 || stat.size > MAX_ENTRY_BYTES)
        return std::nullopt;
    zip_file_t* entry = zip_fopen(archive, key.c_str(), ZIP_FL_ENC_RAW);
    if (!entry) return std::nullopt;
    std::string bytes(static_cast<size_t>(stat.size), '\0');
    const zip_int64_t read = zip_fread(entry, bytes.data(), stat.size);
    // The checksum is checked at the end of the stream: read once more to reach it.
    char extra = 0;
    const zip_int64_t beyond = zip_fread(entry, &extra, 1);
    zip_fclose(entry);
    // A short or failed read, a bad checksum (-1) or data past the stated size (1) gives nothing.
    if (read != static_cast<zip_int64_t>(stat.size) || beyond != 0) return std::nullopt;
    return bytes;
}

}  // namespace platform
