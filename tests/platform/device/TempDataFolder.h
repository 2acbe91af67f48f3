#pragma once
// Test fixture part: a fresh temporary data folder and empty build settings for one test;
// the previous folder and settings come back afterwards.
#include "platform/engine/BuildSettings.h"
#include "platform/engine/DataFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace platform::test {

class TempDataFolder {
public:
    TempDataFolder() : previousFolder(DataFolder::Path()), previousSettings(BuildSettings::All()) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "korvane-device-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        root = pattern;
        DataFolder::SetPath(root / "data");
        BuildSettings::Reset();
    }
    ~TempDataFolder() {
        DataFolder::SetPath(previousFolder);
        BuildSettings::Reset();
        for (const auto& [key, value] : previousSettings.items())
            BuildSettings::Set(key, value);
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    /// The data folder (not created until something writes there).
    std::filesystem::path Data() const { return root / "data"; }
    /// A scratch folder beside the data folder.
    const std::filesystem::path& Root() const { return root; }

    std::filesystem::path WriteFile(const std::string& name, const std::string& content) const {
        const std::filesystem::path path = root / name;
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    static std::string ReadFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static unsigned Mode(const std::filesystem::path& path) {
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0) return 0;
        return info.st_mode & 0777;
    }

private:
    std::filesystem::path root;
    std::filesystem::path previousFolder;
    nlohmann::json previousSettings;
};

}  // namespace platform::test
