#pragma once
// Where the client keeps what it writes (the phone's persistent data folder) and where it
// finds its built-in content (data/). Everything the client writes goes under Path().
#include <filesystem>
#include <string>

namespace platform {

class DataFolder {
public:
    /// The data folder: set by --data-dir, else $XDG_DATA_HOME/korvane, else
    /// ~/.local/share/korvane.
    static const std::filesystem::path& Path();
    static void SetPath(std::filesystem::path folder);
    /// Creates the folder (owner-only) when missing; false with a log line when it cannot.
    static bool Ensure();
    /// A file inside the data folder.
    static std::filesystem::path File(const std::string& name) { return Path() / name; }

    /// The built-in content folder: $KORVANE_DATA_ROOT, else the source tree's data/ when the
    /// program runs from the build tree, else ../share/korvane/data beside the executable.
    static const std::filesystem::path& ContentRoot();
    static void SetContentRoot(std::filesystem::path folder);

    static std::filesystem::path DefaultPath();
};

}  // namespace platform
