/*
 * Collects named entries in memory and writes them as one zip whose bytes do not depend on the
 * order of the Add calls. Add checks names and fills a sorted map; Write pins the time zone,
 * passes the entries to AddEntry and lets zip_close produce a temporary file, which is then
 * renamed to the target.
 */
#include "platform/assets/PackWriter.h"

#include "platform/assets/PackArchive.h"

#include <fmt/format.h>
#include <sys/stat.h>
#include <zip.h>

#include <cstdlib>
#include <ctime>
#include <system_error>

namespace platform {
namespace {

// libzip turns the time stamp into DOS time with the local zone; pin the zone so the bytes do
// not depend on where the build runs.
void UseUtc() {
    // The static runs this once, but TZ belongs to the whole process: local times elsewhere in it
    // become UTC too.
    static const bool done = [] {
        setenv("TZ", "UTC", 1);
        tzset();
        return true;
    }();
    (void)done;
}

Outcome<void> AddEntry(zip* archive, const std::string& name, const std::string& bytes) {
    // The 0 leaves the buffer with the caller and libzip does not copy it, so bytes must stay
    // alive until zip_close; the writer's map sees to that.
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    if (!source) return Outcome<void>::Failure(fmt::format("{}: {}", name, zip_strerror(archive)));
    const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        // libzip takes over the source only when the add succeeds.
        zip_source_free(source);
        return Outcome<void>::Failure(fmt::format("{}: {}", name, zip_strerror(archive)));
    }
    const auto at = static_cast<zip_uint64_t>(index);
    // The Unix mode sits in the upper 16 bits of the attributes: S_IFREG | 0644 is 0x81A4, stored
    // as 0x81A40000.
    const bool ok =
        zip_set_file_compression(archive, at, ZIP_CM_DEFLATE, 9) == 0 &&
        zip_file_set_mtime(archive, at, static_cast<time_t>(PackWriter::FIXED_TIME), 0) == 0 &&
        zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_UNIX,
                                         static_cast<zip_uint32_t>(S_IFREG | 0644) << 16) == 0;
    if (!ok) return Outcome<void>::Failure(fmt::format("{}: {}", name, zip_strerror(archive)));
    return Outcome<void>::Success();
}

}  // namespace

Outcome<void> PackWriter::Add(std::string name, std::string bytes) {
    if (auto safe = PackArchive::CheckEntryName(name); !safe) return safe;
    if (entries.contains(name))
        return Outcome<void>::Failure(fmt::format("two files for entry \"{}\"", name));
    entries.emplace(std::move(name), std::move(bytes));
    return Outcome<void>::Success();
}

Outcome<void> PackWriter::Write(const std::filesystem::path& file) const {
    UseUtc();
    const std::filesystem::path temporary = file.string() + ".tmp";
    std::error_code ignored;
    // ZIP_EXCL refuses an existing file, so a leftover temporary would block the build.
    std::filesystem::remove(temporary, ignored);
    int error = 0;
    zip* archive = zip_open(temporary.c_str(), ZIP_CREATE | ZIP_EXCL, &error);
    if (!archive)
        return Outcome<void>::Failure(fmt::format("cannot create {}", temporary.string()));
    for (const auto& [name, bytes] : entries) {
        if (auto added = AddEntry(archive, name, bytes); !added) {
            zip_discard(archive);
            return added;
        }
    }
    if (zip_close(archive) != 0) {
        // A failed zip_close leaves the archive open, so it must be discarded, after its error
        // text has been copied.
        std::string why = zip_strerror(archive);
        zip_discard(archive);
        return Outcome<void>::Failure(fmt::format("cannot write {}: {}", file.string(), why));
    }
    // rename sets or clears the code anew, so an earlier error from remove does not count.
    std::filesystem::rename(temporary, file, ignored);
    if (ignored) return Outcome<void>::Failure(fmt::format("cannot write {}", file.string()));
    return Outcome<void>::Success();
}

}  // namespace platform
