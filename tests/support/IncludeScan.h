#pragma once
// The #include lines of the C++ files of a source folder, for the tests that hold the source
// tree to its layers: the platform knows nothing of the game, and inside src/ each folder
// builds only on the folders below it.
#include <filesystem>
#include <string>
#include <vector>

namespace support {

struct IncludeLine {
    std::string file;     ///< the including file, relative to the source tree
    int line = 0;         ///< 1-based
    std::string target;   ///< the header as written between the quotes or the brackets
    bool quoted = false;  ///< "..." rather than <...>
};

/// The checked-out source tree: the folder that holds platform/ and src/.
std::filesystem::path SourceTree();

/// Every #include of the .h and .cpp files under `folder` (relative to the source tree), by
/// file path and then line.
std::vector<IncludeLine> IncludesUnder(const std::string& folder);

/// The first segment of an include's header path ("core" for "core/GameConstants.h").
std::string FirstSegment(const std::string& path);

/// `file:line: #include "target"`, for failure messages.
std::string Describe(const IncludeLine& include);

}  // namespace support
