#pragma once
// Chunks built from small in-memory templates in a simulated engine: grounds, rows of items,
// a camera the test moves.
#include "core/GameComponents.h"
#include "core/Helper.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Simulation.h"
#include "platform/prefabs/Instantiate.h"
#include "platform/prefabs/PlatformComponents.h"
#include "platform/prefabs/PrefabLibrary.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace track_test {

class ChunkWorld {
public:
    ChunkWorld() : library(Reader(), "mem/") {
        platform::RegisterPlatformComponents();
        Korvane::RegisterGameComponents();
        sim.engine().MakeCurrent();
    }

    /// A chunk object: a ground box `length` long whose centre lies `groundCentreZ` ahead of
    /// the chunk's origin, then `children` (objects as JSON, comma-separated). `parent` is the
    /// path of the template root's object the chunk is under, empty when it is the root.
    static std::string ChunkJson(const std::string& name, float z, float length,
                                 float groundCentreZ, const std::string& children = "",
                                 const std::string& parent = "") {
        return fmt::format(
            R"({{"name": "{}", "position": [0, 0, {}],
                "components": [{{"type": "Chunk", "groundRenderer": "{}Ground"}}],
                "children": [{{"name": "Ground", "components": [{{"type": "MeshRenderer",
                  "size": [10, 1, {}], "center": [0, -0.5, {}]}}]}}{}{}]}})",
            name, z, parent.empty() ? "" : name + "/", length, groundCentreZ,
            children.empty() ? "" : ", ", children);
    }

    platform::GameObject* Add(const std::string& json) {
        files["t.json"] = json;
        library.Clear();
        sim.engine().MakeCurrent();
        auto prefab = library.Load("t.json");
        EXPECT_TRUE(prefab) << prefab.Error();
        return prefab ? platform::Instantiate(*prefab.Value()) : nullptr;
    }

    platform::Simulation sim;
    std::map<std::string, std::string> files;
    platform::PrefabLibrary library;

private:
    platform::PrefabLibrary::FileReader Reader() {
        return [this](const std::string& path) -> std::optional<std::string> {
            auto it = files.find(path);
            if (it == files.end()) return std::nullopt;
            return it->second;
        };
    }
};

}  // namespace track_test
