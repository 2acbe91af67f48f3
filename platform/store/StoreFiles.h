#pragma once
// File handling shared by the stores: owner-only files, and moving a damaged file aside (with
// its SQLite companions) so it is kept for inspection and a fresh one can take its place.
#include <filesystem>
#include <optional>
#include <string>

namespace platform::storefiles {

enum class PrepareResult {
    Ready,         ///< a regular owner-only file exists (created empty when it was missing)
    Unreadable,    ///< something is there but it cannot be opened as a regular file
    CannotCreate,  ///< nothing is there and the folder refuses a new file
};

/// Makes sure `file` is a regular file with mode 0600, creating it empty when missing and
/// tightening the mode of an existing one (and of its -wal/-shm companions). `error` receives
/// the reason when the result is not Ready.
PrepareResult PrepareOwnerOnlyFile(const std::filesystem::path& file, std::string& error);

/// Renames `file` and its -wal, -shm and -journal companions to `<file>.corrupt-<UTC time>`
/// (plus a counter when that name is taken). A companion that cannot be renamed is removed, so
/// it never replays into the replacement. The new path, or nothing (with `error`) on failure.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file,
                                               std::string& error);

/// Writes `bytes` to a new owner-only `file` atomically and durably: either the whole content
/// is there or no file is. Fails (with `error`) when the file already exists.
bool WriteNewFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                            std::string& error);

}  // namespace platform::storefiles
