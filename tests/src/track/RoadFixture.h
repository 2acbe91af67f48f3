/*
 * Turns a RoadConfig into prefab JSON held in a map, serves that map to a PrefabLibrary as if it
 * were files, and instantiates the generator from it. Construction does not start generation: a
 * test does that through the generator, adds vehicles and then advances frames. Each frame
 * compares the generator's block total before and after, and a rise is logged in the list of
 * placed blocks. That log is what tests can compare between roads.
 */
#pragma once
// A generator built from a small in-memory template set (kind k, variant v is named "K<k>V<v>",
// the finishing line "Finish"), in its own simulated engine, with stand-in vehicles: plain
// objects tagged "Player" that the test moves.
#include "core/GameComponents.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Simulation.h"
#include "platform/prefabs/Instantiate.h"
#include "platform/prefabs/PlatformComponents.h"
#include "platform/prefabs/PrefabLibrary.h"
#include "track/BlockGenerator.h"
#include "track/TrackLayers.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace track_test {

struct RoadConfig {
    // The default gives K0V0 and K0V1, K1V0 to K1V2, and K2V0 and K2V1. An empty list leaves just
    // the finishing line, if that is enabled.
    std::vector<int> variantCounts = {2, 3, 2};  ///< variants of each regular kind
    bool finishingLine = true;
    bool deletePreviousBlocks = false;
    int framesPerSecond = 60;
};

// A copy of the name and position, so the log stays usable after the generator has deleted the
// block. Equality is exact, z included.
struct PlacedBlock {
    std::string name;
    float z = 0;
    bool operator==(const PlacedBlock&) const = default;
};

class Road {
public:
    explicit Road(const RoadConfig& config = {})
        : sim(config.framesPerSecond), library(Reader(Files(config)), "mem/") {
        // The component types must be registered before the prefab is instantiated, because the
        // JSON refers to them by name.
        platform::RegisterPlatformComponents();
        Korvane::RegisterGameComponents();
        Korvane::TrackLayers::Register();
        sim.engine().MakeCurrent();
        auto prefab = library.Load("gen.json");
        EXPECT_TRUE(prefab) << prefab.Error();
        generator = platform::Instantiate(*prefab.Value())->GetComponent<Korvane::BlockGenerator>();
    }

    platform::GameObject* AddVehicle(float z) {
        // Another Road built in the meantime has made its own engine current, so this one is
        // selected again.
        sim.engine().MakeCurrent();
        auto* vehicle = platform::GameObject::Create(
            sim.engine(), sim.engine().scenes.ActiveScene(), fmt::format("Car{}", vehicles.size()));
        vehicle->tag = "Player";
        vehicle->transform().localPosition = {0, 0.5f, z};
        vehicles.push_back(vehicle);
        return vehicle;
    }

    /// One frame; records the block it placed, if any.
    void Step() {
        // Just the newest block is logged, so the log is complete as long as the generator places
        // at most one block a frame.
        const int before = generator->totalBlocksGenerated;
        sim.Step();
        if (generator->totalBlocksGenerated > before) {
            platform::GameObject* newest = generator->generatedVBlocks.back();
            placed.push_back({newest->name, newest->transform().position().z});
        }
    }

    /// Frames until `count` blocks are placed, moving every vehicle forward at `speed`
    /// (units per second) and running `betweenFrames` after each; false when it stalls.
    bool DriveUntil(int count, float speed, const std::function<void()>& betweenFrames = {}) {
        // count is the total since the generator started, not a number of further blocks: if it is
        // already reached, no frame runs. The frame limit ends a stalled drive; at 60 frames a
        // second it is about 28 simulated minutes.
        for (int frame = 0; frame < 100000 && generator->totalBlocksGenerated < count; ++frame) {
            for (platform::GameObject* vehicle : vehicles)
                vehicle->transform().localPosition.z +=
                    speed * static_cast<float>(sim.FrameSeconds());
            Step();
            if (betweenFrames) betweenFrames();
        }
        return generator->totalBlocksGenerated >= count;
    }

    platform::Simulation sim;
    platform::PrefabLibrary library;
    Korvane::BlockGenerator* generator = nullptr;
    // Not owned: the objects belong to the scene they were created in.
    std::vector<platform::GameObject*> vehicles;
    std::vector<PlacedBlock> placed;

private:
    // Each variant becomes a file of its own, and gen.json lists the kinds as children in order of
    // k, with the finishing line last.
    static std::map<std::string, std::string> Files(const RoadConfig& config) {
        std::map<std::string, std::string> files;
        std::string kinds;
        for (size_t k = 0; k < config.variantCounts.size(); ++k) {
            std::string refs;
            for (int v = 0; v < config.variantCounts[k]; ++v) {
                const std::string name = fmt::format("K{}V{}", k, v);
                files["v/" + name + ".json"] = Variant(name);
                refs += fmt::format("{}\"v/{}.json\"", v ? ", " : "", name);
            }
            kinds += fmt::format(R"({}{{"name": "K{}", "components": [{{"type": "Block",
                "variants": [{}]}}]}})",
                                 k ? ", " : "", k, refs);
        }
        if (config.finishingLine) {
            files["v/Finish.json"] = Variant("Finish");
            // The comma is left out when there are no regular kinds, since the JSON list would
            // otherwise start with one.
            kinds += fmt::format(R"({}{{"name": "F", "components": [{{"type": "Block",
                "isFinishingLine": true, "variants": ["v/Finish.json"]}}]}})",
                                 kinds.empty() ? "" : ", ");
        }
        files["gen.json"] = fmt::format(
            R"({{"name": "Gen", "components": [{{"type": "BlockGenerator",
                "deletePreviousBlocks": {}}}], "children": [{}]}})",
            config.deletePreviousBlocks ? "true" : "false", kinds);
        return files;
    }
    // The trigger box is centred at (0, 4, 1) with size (16, 8, 2), so it covers x from -8 to 8, y
    // from 0 to 8 and the first 2 units of the block's length.
    static std::string Variant(const std::string& name) {
        return fmt::format(R"({{"name": "{}", "components": [{{"type": "BlockVariant"}},
            {{"type": "BoxCollider", "isTrigger": true, "size": [16, 8, 2],
              "center": [0, 4, 1]}}]}})",
                           name);
    }
    static platform::PrefabLibrary::FileReader Reader(std::map<std::string, std::string> files) {
        // The map is moved into the closure, so the reader does not depend on the constructor's
        // temporary. An unknown path gives nullopt, not an empty file.
        return [files = std::move(files)](const std::string& path) -> std::optional<std::string> {
            auto it = files.find(path);
            if (it == files.end()) return std::nullopt;
            return it->second;
        };
    }
};

}  // namespace track_test
