/*
 * Prepares, retires and creates files so that other processes and a sudden stop find them in a
 * known state. One path opens or creates a file with mode 0600, one renames a file and its
 * companions under a shared free name, and one publishes finished bytes through a temporary file
 * and a hard link. The paths share no state, only small helpers. Failed system calls are reported
 * as errno text, which has to be built before a further call can overwrite errno.
 */
#include "platform/store/StoreFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

namespace platform::storefiles {
namespace fs = std::filesystem;
namespace {

constexpr const char* COMPANIONS[] = {"-wal", "-shm", "-journal"};
constexpr mode_t OWNER_ONLY = 0600;

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    fs::path out = file;
    out += std::string(suffix);
    return out;
}

// lstat looks at a link itself, so a dangling symlink still counts as present and its name as
// taken.
bool Exists(const fs::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

std::string ErrnoText() {
    return std::strerror(errno);
}

std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// A name is free only when its companion names are free too: MoveAside renames companions onto
// this name plus their suffix, and rename would silently replace a file already there.
bool AnyTaken(const fs::path& target) {
    if (Exists(target)) return true;
    for (const char* suffix : COMPANIONS)
        if (Exists(WithSuffix(target, suffix))) return true;
    return false;
}

fs::path FreeAsideName(const fs::path& file) {
    const fs::path base = WithSuffix(file, fmt::format(".corrupt-{}", UtcStamp()));
    fs::path target = base;
    // The suffix is added to base each time, so clashes within one second give "-2", then "-3",
    // not "-2-3".
    for (int n = 2; AnyTaken(target); ++n)
        target = WithSuffix(base, fmt::format("-{}", n));
    return target;
}

void TightenMode(const fs::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0777) != OWNER_ONLY)
        ::chmod(path.c_str(), OWNER_ONLY);
}

// write may accept only part of the bytes: if it takes 4 of 10, the next round offers the
// remaining 6. A call interrupted by a signal is repeated, while zero progress ends as a failure
// instead of looping.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

void SyncFolder(const fs::path& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

PrepareResult PrepareOwnerOnlyFile(const fs::path& file, std::string& error) {
    struct stat st {};
    const bool existed = ::lstat(file.c_str(), &st) == 0;
    if (existed && !S_ISREG(st.st_mode)) {
        error = "not a regular file";
        return PrepareResult::Unreadable;
    }
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, OWNER_ONLY);
    if (fd < 0) {
        error = ErrnoText();
        // The check made before the open tells a file that refuses access from a folder that
        // refuses a new file.
        return existed ? PrepareResult::Unreadable : PrepareResult::CannotCreate;
    }
    struct stat opened {};
    if (::fstat(fd, &opened) == 0 && (opened.st_mode & 0777) != OWNER_ONLY)
        ::fchmod(fd, OWNER_ONLY);
    ::close(fd);
    for (const char* suffix : COMPANIONS)
        TightenMode(WithSuffix(file, suffix));
    return PrepareResult::Ready;
}

std::optional<fs::path> MoveAside(const fs::path& file, std::string& error) {
    const fs::path target = FreeAsideName(file);
    // A missing main file is no failure: leftover companions are still moved, and the returned
    // path then names no file.
    if (Exists(file) && ::rename(file.c_str(), target.c_str()) != 0) {
        error = fmt::format("cannot rename {}: {}", file.string(), ErrnoText());
        return std::nullopt;
    }
    // What is kept may hold secrets (a key file): owner-only, whatever it was before.
    TightenMode(target);
    for (const char* suffix : COMPANIONS) {
        const fs::path companion = WithSuffix(file, suffix);
        if (!Exists(companion)) continue;
        if (::rename(companion.c_str(), WithSuffix(target, suffix).c_str()) == 0) {
            TightenMode(WithSuffix(target, suffix));
            continue;
        }
        // A companion that has vanished in the meantime is as good as removed; only one still
        // present fails the call.
        if (::unlink(companion.c_str()) != 0 && Exists(companion)) {
            error = "cannot remove " + companion.string() + ": " + ErrnoText();
            return std::nullopt;
        }
    }
    return target;
}

bool WriteNewFileAtomically(const fs::path& file, std::string_view bytes, std::string& error) {
    const fs::path temp = WithSuffix(file, ".tmp-" + std::to_string(::getpid()));
    ::unlink(temp.c_str());
    const int fd =
        ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, OWNER_ONLY);
    if (fd < 0) {
        error = "cannot create " + temp.string() + ": " + ErrnoText();
        return false;
    }
    // The content is synced before link() gives it its final name, so the name cannot appear ahead
    // of the data.
    const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    if (!written) error = "cannot write " + temp.string() + ": " + ErrnoText();
    ::close(fd);
    // link() never replaces an existing file, so two writers cannot swap the content under a
    // reader that already has the first one.
    if (written && ::link(temp.c_str(), file.c_str()) != 0) {
        error = "cannot create " + file.string() + ": " + ErrnoText();
        ::unlink(temp.c_str());
        return false;
    }
    ::unlink(temp.c_str());
    if (!written) return false;
    SyncFolder(file.parent_path());
    return true;
}

}  // namespace platform::storefiles
