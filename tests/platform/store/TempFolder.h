/*
 * Owns a uniquely named directory from construction to destruction, and offers static helpers to
 * read, write and inspect files at any path, inside that directory or not.
 */
#pragma once
// A fresh, empty folder for one test, removed with everything in it afterwards.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace platform::testing {

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kv-store-XXXXXX").string();
        // mkdtemp overwrites the X's in place, so pattern holds the real name only after the call.
        // On failure path stays empty and the test is marked failed but keeps running.
        if (::mkdtemp(pattern.data())) path = pattern;
        EXPECT_FALSE(path.empty()) << "mkdtemp failed";
    }
    ~TempFolder() {
        // The error_code overload reports failure without throwing, which a destructor must not
        // do.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    // A copy would delete the same directory while the other object still used it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path; }
    std::filesystem::path operator/(const std::string& name) const { return path / name; }

    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void Write(const std::filesystem::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }
    /// The permission bits, or -1 when the file is missing.
    static int Mode(const std::filesystem::path& file) {
        struct stat st {};
        // lstat examines a symbolic link itself, not its target.
        return ::lstat(file.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
    }

private:
    std::filesystem::path path;
};

}  // namespace platform::testing
