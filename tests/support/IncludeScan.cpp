/*
 * Lists the #include lines of a source folder by reading its files as plain text, one line at a
 * time. IncludesUnder gathers and sorts the files, then passes each line to ParseInclude and keeps
 * those that parse. No preprocessing takes place, so an include inside an inactive #if block is
 * listed too.
 */
#include "tests/support/IncludeScan.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <string_view>

namespace support {
namespace {

namespace fs = std::filesystem;

std::string_view SkipSpaces(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    return text;
}

/// The header of an #include line and whether it is quoted; nothing for other lines.
std::optional<std::pair<std::string, bool>> ParseInclude(std::string_view text) {
    text = SkipSpaces(text);
    if (!text.starts_with('#')) return std::nullopt;
    text = SkipSpaces(text.substr(1));
    // A longer directive such as include_next passes this test but fails the delimiter check
    // below, as '_' follows.
    if (!text.starts_with("include")) return std::nullopt;
    text = SkipSpaces(text.substr(7));
    if (text.empty() || (text.front() != '"' && text.front() != '<')) return std::nullopt;
    const char close = text.front() == '"' ? '"' : '>';
    // The search starts at 1 because an opening quote is the same character as the closing one.
    // For "core/A.h" in quotes, end is 9 and the 8 characters between are kept.
    const size_t end = text.find(close, 1);
    if (end == std::string_view::npos) return std::nullopt;
    return std::pair{std::string(text.substr(1, end - 1)), close == '"'};
}

bool IsCppFile(const fs::path& path) {
    const std::string extension = path.extension().string();
    return extension == ".h" || extension == ".cpp";
}

}  // namespace

fs::path SourceTree() {
    return fs::path(KORVANE_SOURCE_TREE);
}

std::vector<IncludeLine> IncludesUnder(const std::string& folder) {
    std::vector<fs::path> files;
    // Throws filesystem_error when the folder does not exist.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(SourceTree() / folder))
        if (entry.is_regular_file() && IsCppFile(entry.path())) files.push_back(entry.path());
    // Directory iteration has no specified order; sorting makes the result repeatable.
    std::sort(files.begin(), files.end());

    std::vector<IncludeLine> includes;
    for (const fs::path& file : files) {
        std::ifstream in(file);
        std::string text;
        for (int number = 1; std::getline(in, text); ++number) {
            if (auto parsed = ParseInclude(text))
                includes.push_back({fs::relative(file, SourceTree()).generic_string(), number,
                                    std::move(parsed->first), parsed->second});
        }
    }
    return includes;
}

std::string FirstSegment(const std::string& path) {
    // Without a slash, find gives npos and the whole path is returned.
    return path.substr(0, path.find('/'));
}

std::string Describe(const IncludeLine& include) {
    const std::string open = include.quoted ? "\"" : "<";
    const std::string close = include.quoted ? "\"" : ">";
    return include.file + ":" + std::to_string(include.line) + ": #include " + open +
           include.target + close;
}

}  // namespace support
