/*
 * Settles two folders, one for written data and one for built-in content, and keeps each in a
 * function-local optional. The first read fills an empty optional and later reads return the
 * stored value, so environment changes after that have no effect; only the setters replace it.
 */
#include "platform/engine/DataFolder.h"

#include "platform/engine/Log.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <system_error>

#ifndef KORVANE_SOURCE_DATA_DIR
#define KORVANE_SOURCE_DATA_DIR ""
#endif

namespace platform {
namespace fs = std::filesystem;
namespace {

std::optional<fs::path>& DataPath() {
    static std::optional<fs::path> path;
    return path;
}

std::optional<fs::path>& ContentPath() {
    static std::optional<fs::path> path;
    return path;
}

fs::path ExecutableDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // A failed read of the link gives an empty path, which makes the content fallback relative to
    // the working directory: ../share/korvane/data.
    return ec ? fs::path{} : exe.parent_path();
}

}  // namespace

// A variable that is set but empty counts as unset. With no XDG_DATA_HOME and HOME=/home/u the
// result is /home/u/.local/share/korvane.
fs::path DataFolder::DefaultPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return fs::path(xdg) / "korvane";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "korvane";
    return fs::current_path() / ".korvane";
}

const fs::path& DataFolder::Path() {
    if (!DataPath()) DataPath() = DefaultPath();
    return *DataPath();
}

void DataFolder::SetPath(fs::path folder) {
    DataPath() = std::move(folder);
}

bool DataFolder::Ensure() {
    std::error_code ec;
    const fs::path& folder = Path();
    // A folder that already exists keeps its permissions; only one created here is given mode
    // 0700.
    if (fs::is_directory(folder, ec)) return true;
    fs::create_directories(folder, ec);
    if (ec) {
        Log::Error("cannot create the data folder {}: {}", folder.string(), ec.message());
        return false;
    }
    ::chmod(folder.c_str(), 0700);
    return true;
}

const fs::path& DataFolder::ContentRoot() {
    if (ContentPath()) return *ContentPath();
    std::error_code ec;
    if (const char* env = std::getenv("KORVANE_DATA_ROOT"); env && *env) {
        ContentPath() = fs::path(env);
    } else if (fs::path source = KORVANE_SOURCE_DATA_DIR;
               !source.empty() && fs::is_directory(source, ec)) {
        ContentPath() = source;
    } else {
        ContentPath() = ExecutableDir() / ".." / "share" / "korvane" / "data";
    }
    return *ContentPath();
}

void DataFolder::SetContentRoot(fs::path folder) {
    ContentPath() = std::move(folder);
}

}  // namespace platform
