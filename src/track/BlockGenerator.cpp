/*
 * Each late update reads the vehicles' z, compares the furthest one reached with the newest block
 * and places one more block when the road ahead runs short. A placement then removes blocks left
 * behind, if that is enabled, and makes the oldest remaining one solid at the rear. The start
 * operations create the seed factory and collect the kinds before they set canGenerate, which
 * gates the cycle. Positions gathered at the top of a check serve both the placement test and the
 * removal.
 */
#include "track/BlockGenerator.h"

#include "platform/engine/FrameProfiler.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "track/Block.h"
#include "track/BlockVariant.h"

#include <algorithm>

namespace Korvane {

void BlockGenerator::StartInfiniteGeneration(int randomSeed) {
    SetUp(randomSeed);
    if (blocks.empty()) return;
    canGenerate = true;
    isEndlessTrack = true;
}

void BlockGenerator::StartFiniteGeneration(int randomSeed, int tracklengthInBlocks) {
    SetUp(randomSeed);
    isEndlessTrack = false;
    trackLength = tracklengthInBlocks;
    if (blocks.empty()) return;
    if (!finishingLineBlock)
        platform::Log::Error("{}: no finishing-line kind; the road will have no finish",
                             gameObject().name);
    canGenerate = true;
}

void BlockGenerator::SetUp(int randomSeed) {
    seedFactory = std::make_unique<SeedFactory>(randomSeed);
    raceSeed = randomSeed;
    // Generation stays off here; the start operations turn it on only after finding a regular
    // kind.
    canGenerate = false;
    // Hierarchy order is the same on every client, which keeps the rotation of kinds in step.
    for (Block* kind : gameObject().GetComponentsInChildren<Block>()) {
        // The finishing line stays out of the rotation. If several kinds are marked, the last one
        // in the hierarchy is used.
        if (kind->isFinishingLine)
            finishingLineBlock = kind;
        else
            blocks.push_back(kind);
    }
    platform::Log::Info("lastSelectedIndex : {}", lastSelectedIndex);
    if (blocks.empty())
        platform::Log::Error("{}: no regular block kind; no road is built", gameObject().name);
}

void BlockGenerator::OnLateUpdate() {
    if (canGenerate) CheckForBlockRequirment();
}

void BlockGenerator::GatherVehiclePositions() {
    vehicleZ.clear();
    for (platform::GameObject* vehicle : platform::GameObject::FindGameObjectsWithTag(VEHICLE_TAG))
        vehicleZ.push_back(vehicle->transform().position().z);
}

void BlockGenerator::CheckForBlockRequirment() {
    KV_PROFILE_SCOPE("BlockGenerator::CheckForBlockRequirment");
    GatherVehiclePositions();
    if (totalBlocksGenerated == 0) {
        // One length behind the origin, so with a length of 100 the first blocks stand at -100, 0
        // and 100.
        GenerateNewBlock({0, 0, -blockLength});
        return;
    }
    const platform::Vector3 newest = newestPosition;
    for (float z : vehicleZ)
        targetPosZ = std::max(targetPosZ, z);
    // With a length of 100 and vehicles at 0, the blocks at 0 and 100 follow in the next two
    // frames. Then 100 - 0 is not below 100, so the block at 200 waits until a vehicle passes 0.
    if (newest.z - targetPosZ < blockLength)
        GenerateNewBlock({newest.x, newest.y, newest.z + blockLength});
}

Block* BlockGenerator::NextKind() {
    // The rotation advances for the finishing line too, so the kind due there is skipped.
    lastSelectedIndex += 1;
    // The index advances before use: with three kinds and a start at 0, the order is 1, 2, 0, 1.
    // The lower bound catches a negative value set through the registered field.
    if (lastSelectedIndex >= static_cast<int>(blocks.size()) || lastSelectedIndex < 0)
        lastSelectedIndex = 0;
    // With a trackLength of 100 and blocks of 100, this is the 102nd block: one behind the origin,
    // 100 from z = 0 to 9900, then the finish at 10000.
    if (!isEndlessTrack && totalBlocksGenerated == trackLength + 1 && finishingLineBlock)
        return finishingLineBlock;
    return blocks[static_cast<size_t>(lastSelectedIndex)];
}

void BlockGenerator::GenerateNewBlock(platform::Vector3 atPosition) {
    KV_PROFILE_SCOPE("BlockGenerator::GenerateNewBlock");
    if (blocks.empty()) {
        canGenerate = false;
        return;
    }
    Block* kind = NextKind();
    platform::GameObject* placed = kind->GetBlockByRandomIndexAt(atPosition);
    if (!placed) {
        // A hole would shift every later block against the other client's road: stop instead.
        platform::Log::Error("{}: block {} could not be placed; generation stops",
                             gameObject().name, totalBlocksGenerated);
        canGenerate = false;
        return;
    }
    generatedVBlocks.push_back(placed);
    newestPosition = atPosition;
    ++totalBlocksGenerated;
    // Must precede the collider step below, since removal decides which block is now the oldest.
    RemoveBlocksByDistance();
    if (generatedVBlocks.empty()) return;
    if (auto* variant = generatedVBlocks.front()->GetComponent<BlockVariant>())
        variant->EnableRoadBlockingCollider();
    else
        platform::Log::Error("{}: placed block without BlockVariant",
                             generatedVBlocks.front()->name);
}

void BlockGenerator::RemoveBlocksByDistance() {
    if (!deletePreviousBlocks) return;
    // Without any vehicle the previous rear position is kept.
    if (!vehicleZ.empty()) lastPlayerPosZ = *std::min_element(vehicleZ.begin(), vehicleZ.end());
    // A copy is walked because erasing from the list would invalidate the loop's iterators.
    const std::vector<platform::GameObject*> placed = generatedVBlocks;
    for (platform::GameObject* block : placed) {
        // At a distance of 150, a rear vehicle at 60 removes the block at -100 (160 behind); at 50
        // it is kept.
        if (lastPlayerPosZ - block->transform().localPosition.z > blockDeleteDistance) {
            generatedVBlocks.erase(
                std::find(generatedVBlocks.begin(), generatedVBlocks.end(), block));
            platform::GameObject::Destroy(block);
        }
    }
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(Korvane::BlockGenerator, BlockGenerator,
                         f.Field("deletePreviousBlocks",
                                 &Korvane::BlockGenerator::deletePreviousBlocks),
                         f.Field("isEndlessTrack", &Korvane::BlockGenerator::isEndlessTrack),
                         f.Field("trackLength", &Korvane::BlockGenerator::trackLength),
                         f.Field("blockLength", &Korvane::BlockGenerator::blockLength),
                         f.Field("blockDeleteDistance",
                                 &Korvane::BlockGenerator::blockDeleteDistance),
                         f.Field("lastSelectedIndex", &Korvane::BlockGenerator::lastSelectedIndex));
