/*
 * Reads an installation id from a file or, failing that, makes a random one and stores it.
 * LoadOrCreate() lets the outcome of ReadId() decide how Install() puts the new file in place:
 * linked when none existed, renamed over a damaged one. Install() then reads the file again, so
 * the value returned is the one on disk.
 */
#include "platform/device/DeviceId.h"

#include "platform/engine/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <uuid/uuid.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>

namespace platform {
namespace fs = std::filesystem;
namespace {

enum class ReadState { Missing, Valid, Damaged };

struct ReadResult {
    ReadState state = ReadState::Missing;
    std::string id;
};

std::string NewId() {
    uuid_t raw;
    uuid_generate_random(raw);
    // 36 characters of text and the terminating null.
    char text[37];
    uuid_unparse_lower(raw, text);
    return text;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

ReadResult ReadId(const fs::path& file) {
    // O_NOFOLLOW makes the open fail on a symbolic link. That counts as damaged, and the later
    // rename replaces the link itself, not its target.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return {errno == ENOENT ? ReadState::Missing : ReadState::Damaged, {}};
    struct stat info {};
    // Any group or other permission bit narrows the file to its owner: 0644 & 077 is 044, so it
    // becomes 0600.
    if (::fstat(fd, &info) == 0 && (info.st_mode & 077) != 0) ::fchmod(fd, 0600);
    char buffer[128];
    // A stored id is 37 bytes with its newline; the rest of the buffer leaves room for extra
    // trailing white space, which is stripped below.
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    if (n <= 0) return {ReadState::Damaged, {}};
    std::string text(buffer, static_cast<size_t>(n));
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    if (!DeviceId::IsValid(text)) return {ReadState::Damaged, {}};
    // One spelling for the same id, even if the file holds capitals.
    return {ReadState::Valid, Lower(text)};
}

/// A complete file beside the target, so no reader ever sees half an id.
std::optional<fs::path> WriteTemporary(const fs::path& file, const std::string& id) {
    fs::path temporary = file;
    // The process id and eight random characters keep concurrent writers apart, and O_EXCL refuses
    // a name already in use.
    temporary += ".tmp." + std::to_string(::getpid()) + "." + NewId().substr(0, 8);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        Log::Error("cannot create {}: {}", temporary.string(), std::strerror(errno));
        return std::nullopt;
    }
    const std::string line = id + "\n";
    const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    // Flushed before the file gets its final name, so that a crash does not leave that name on
    // unwritten content.
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!written || !synced) {
        ::unlink(temporary.c_str());
        return std::nullopt;
    }
    return temporary;
}

/// Installs `id` as the file's content: when `replace` is false and another process made the
/// file first, that one wins (link refuses to overwrite), so racing starts agree on one id.
std::optional<std::string> Install(const fs::path& file, const std::string& id, bool replace) {
    const std::optional<fs::path> temporary = WriteTemporary(file, id);
    if (!temporary) return std::nullopt;
    int result = 0;
    int error = 0;
    if (replace) {
        result = ::rename(temporary->c_str(), file.c_str());
        error = errno;
        if (result != 0) ::unlink(temporary->c_str());
    } else {
        result = ::link(temporary->c_str(), file.c_str());
        error = errno;
        ::unlink(temporary->c_str());
    }
    // EEXIST without replace is no failure: another process was first, and its file is read below.
    if (result != 0 && !(error == EEXIST && !replace)) {
        Log::Error("cannot write the device id file {}: {}", file.string(), std::strerror(error));
        return std::nullopt;
    }
    // If A and B both find no file and A links first, B gets EEXIST here and returns A's id, not
    // its own.
    const ReadResult stored = ReadId(file);
    if (stored.state != ReadState::Valid) return std::nullopt;
    return stored.id;
}

}  // namespace

bool DeviceId::IsValid(std::string_view text) {
    if (text.size() != 36) return false;
    uuid_t parsed;
    // uuid_parse needs a terminated string, which a string_view does not promise.
    const std::string copy(text);
    return uuid_parse(copy.c_str(), parsed) == 0;
}

std::string DeviceId::LoadOrCreate(const fs::path& file) {
    const ReadResult existing = ReadId(file);
    if (existing.state == ReadState::Valid) return existing.id;
    if (existing.state == ReadState::Damaged)
        Log::Error("device id file {} is damaged or unreadable; a new id replaces it",
                   file.string());
    const std::string fresh = NewId();
    if (std::optional<std::string> stored =
            Install(file, fresh, existing.state == ReadState::Damaged))
        return *stored;
    Log::Error("the device id is not kept in {}; it holds for this run only", file.string());
    return fresh;
}

}  // namespace platform
