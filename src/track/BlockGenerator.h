#pragma once
// Lays the road ahead of the vehicles from the theme's block kinds: one block at most per
// frame, after every other update, end to end along +z. Kinds come in strict rotation and
// variants from the seed factory, drawn only while placing, in placing order, so the k-th block
// depends on the seed and k alone and both clients of a race build the same road. Vehicles are
// the objects tagged "Player".
#include "platform/engine/Component.h"
#include "platform/engine/Vector3.h"
#include "track/SeedFactory.h"

#include <memory>
#include <vector>

namespace platform {
class GameObject;
}

namespace Korvane {

class Block;

class BlockGenerator : public platform::Component {
public:
    static constexpr const char* VEHICLE_TAG = "Player";

    /// The factory of the generation under way, shared by every generator; replaced at every
    /// start.
    static inline std::unique_ptr<SeedFactory> seedFactory;
    /// The seed of the generation under way: scenery that must look the same to both players
    /// (obstacles that collide) seeds its own draws from it.
    static inline int raceSeed = 0;

    bool deletePreviousBlocks = false;
    bool isEndlessTrack = true;  ///< overwritten by the start operations
    int trackLength = 100;       ///< blocks before the finishing line of a finite track
    float targetPosZ = 0;        ///< furthest z any vehicle has reached; only grows
    float lastPlayerPosZ = 0;    ///< z of the rearmost vehicle at the last removal pass
    std::vector<Block*> blocks;  ///< regular kinds, in hierarchy order
    bool canGenerate = false;
    int totalBlocksGenerated = 0;
    Block* finishingLineBlock = nullptr;
    float blockLength = 100;          ///< units along z
    float blockDeleteDistance = 150;  ///< units behind the rearmost vehicle
    int lastSelectedIndex = 0;        ///< index in `blocks` of the kind used last
    std::vector<platform::GameObject*> generatedVBlocks;  ///< placed and alive, oldest first

    void StartInfiniteGeneration(int randomSeed);
    void StartFiniteGeneration(int randomSeed, int tracklengthInBlocks);
    /// No block is placed or removed afterwards.
    void StopBlockGeneration() { canGenerate = false; }

    /// The per-frame check; runs late in every frame while generating.
    void CheckForBlockRequirment();
    void GenerateNewBlock(platform::Vector3 atPosition);
    void RemoveBlocksByDistance();

    void OnLateUpdate() override;

private:
    void SetUp(int randomSeed);
    void GatherVehiclePositions();
    Block* NextKind();

    std::vector<float> vehicleZ;  ///< z of every vehicle, gathered once per frame
    /// Where the newest block was placed; kept apart from the list, which removal may empty.
    platform::Vector3 newestPosition;
};

}  // namespace Korvane
