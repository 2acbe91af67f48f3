#pragma once
// Test fixture part: template files in memory, loaded through a library of their own (its
// messages name them "data/<path>", like the content folder's).
#include "platform/prefabs/PrefabLibrary.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace platform::test {

class MemoryContent {
public:
    MemoryContent()
        : library([this](const std::string& path) -> std::optional<std::string> {
              auto it = files.find(path);
              if (it == files.end()) return std::nullopt;
              return it->second;
          }) {}

    std::map<std::string, std::string> files;
    PrefabLibrary library;

    /// The loaded template; fails the test when it does not load.
    std::shared_ptr<const Prefab> Load(const std::string& path) {
        auto loaded = library.Load(path);
        if (!loaded) ADD_FAILURE() << loaded.Error();
        return loaded ? loaded.Value() : nullptr;
    }
    /// The load's error, or "" when it loaded.
    std::string Error(const std::string& path) {
        auto loaded = library.Load(path);
        return loaded ? std::string() : loaded.Error();
    }
};

}  // namespace platform::test
