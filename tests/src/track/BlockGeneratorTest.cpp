/*
 * Runs the road generator frame by frame in a simulated engine and checks which blocks it places,
 * where they lie and when old ones go. A typical test builds a road from a configuration, adds
 * vehicles, starts the generator with a seed and drives until a number of blocks has been placed.
 * Blocks lie 100 apart from z = -100, and a placed name such as K1V0 gives the kind and its
 * variant. The generator's seed factory is static, so its state belongs to the latest start.
 */
#include "track/BlockGenerator.h"

#include "core/Helper.h"
#include "platform/physics/BoxCollider.h"
#include "src/track/RoadFixture.h"
#include "track/Block.h"
#include "track/BlockVariant.h"
#include "track/SeedFactory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using track_test::PlacedBlock;
using track_test::Road;
using track_test::RoadConfig;

// Drops the positions, for tests where only the sequence of kinds and variants matters.
std::vector<std::string> Names(const std::vector<PlacedBlock>& placed) {
    std::vector<std::string> out;
    for (const PlacedBlock& block : placed)
        out.push_back(block.name);
    return out;
}

// Builds a fresh road with one vehicle at the start and returns the first blocks in placing order.
// The callback runs between frames, which lets a test disturb other generators while the road
// grows.
std::vector<PlacedBlock> EndlessRoad(int seed, const RoadConfig& config, float speed, int count,
                                     const std::function<void()>& betweenFrames = {}) {
    Road road(config);
    road.AddVehicle(0);
    road.generator->StartInfiniteGeneration(seed);
    EXPECT_TRUE(road.DriveUntil(count, speed, betweenFrames));
    return road.placed;
}

TEST(BlockGeneratorTest, TheSameSeedBuildsTheSameRoadWhateverTheTimingRemovalsAndOtherDraws) {
    const std::vector<PlacedBlock> steady = EndlessRoad(999, {}, 30, 40);

    // Frame rate, speed and removals all differ from the steady run, so anything drawn per frame
    // or per removal would shift the sequence.
    RoadConfig choppy;
    choppy.framesPerSecond = 23;
    choppy.deletePreviousBlocks = true;  // removals decide only when blocks go
    Korvane::SeedFactory otherFactory(5);
    const std::vector<PlacedBlock> rushed = EndlessRoad(999, choppy, 400, 40, [&] {
        // Other code drawing from the toolkit's generator and from a factory of its own.
        Korvane::Helper::rng();
        otherFactory.GetRandomInt(0, 1000);
    });
    // The records are compared as a whole here. For the other seed below only the names are, since
    // block k lies at 100 * (k - 1) whatever its kind.
    EXPECT_EQ(steady, rushed);

    // The seed matters: another one gives another road from the same kinds.
    EXPECT_NE(Names(EndlessRoad(1, {}, 30, 40)), Names(steady));
}

TEST(BlockGeneratorTest, KindsRotateInHierarchyOrderStartingWithTheSecond) {
    Road road;
    road.AddVehicle(0);
    road.generator->StartInfiniteGeneration(3);
    ASSERT_TRUE(road.DriveUntil(7, 50));
    std::vector<char> kinds;
    for (const PlacedBlock& block : road.placed)
        kinds.push_back(block.name[1]);
    // The second character of a name is the kind's digit. With three kinds, block k has kind (k +
    // 1) mod 3, so block 2 has kind 0.
    EXPECT_EQ(kinds, (std::vector<char>{'1', '2', '0', '1', '2', '0', '1'}));
    for (size_t k = 0; k < road.placed.size(); ++k)
        EXPECT_FLOAT_EQ(road.placed[k].z, 100.0f * (static_cast<float>(k) - 1)) << k;
}

TEST(BlockGeneratorTest, AOneVariantKindConsumesNoDraw) {
    RoadConfig single;
    single.variantCounts = {1, 1};
    Road road(single);
    road.AddVehicle(0);
    road.generator->StartInfiniteGeneration(42);
    ASSERT_TRUE(road.DriveUntil(12, 50));
    // The state still equals that of a new factory with the same seed, which shows that twelve
    // blocks used no random number. A draw here would change the variants picked for every later
    // block.
    EXPECT_EQ(Korvane::BlockGenerator::seedFactory->state, Korvane::SeedFactory(42).state);
    for (const PlacedBlock& block : road.placed)
        EXPECT_EQ(block.name.substr(2), "V0");
}

TEST(BlockGeneratorTest, ATwoVariantKindAlternatesFromVariantOne) {
    RoadConfig pair;
    pair.variantCounts = {2};
    for (int seed : {0, 1, 999, 123456}) {
        Road road(pair);
        road.AddVehicle(0);
        road.generator->StartInfiniteGeneration(seed);
        ASSERT_TRUE(road.DriveUntil(9, 50));
        // A variant never follows itself, so with two there is no choice left. The first block may
        // not be variant 0, hence V1, V0, V1 and so on for each seed.
        EXPECT_EQ(Names(road.placed),
                  (std::vector<std::string>{"K0V1", "K0V0", "K0V1", "K0V0", "K0V1", "K0V0", "K0V1",
                                            "K0V0", "K0V1"}))
            << "seed " << seed;
    }
}

TEST(BlockGeneratorTest, AKindNeverShowsTheSameVariantTwiceInARow) {
    RoadConfig one;
    one.variantCounts = {3};
    Road road(one);
    road.AddVehicle(0);
    road.generator->StartInfiniteGeneration(7);
    ASSERT_TRUE(road.DriveUntil(60, 200));
    // The first block has no predecessor on the road, yet variant 0 is ruled out for it as if it
    // had just been used.
    EXPECT_NE(road.placed.front().name, "K0V0");
    for (size_t i = 1; i < road.placed.size(); ++i)
        EXPECT_NE(road.placed[i].name, road.placed[i - 1].name) << i;
}

TEST(BlockGeneratorTest, TrackLength20PutsTheFinishingLineAt2000AsThe22ndBlock) {
    Road road;
    road.AddVehicle(0);
    road.generator->StartFiniteGeneration(11, 20);
    ASSERT_TRUE(road.DriveUntil(24, 100));
    int finishes = 0;
    for (const PlacedBlock& block : road.placed)
        finishes += block.name == "Finish";
    EXPECT_EQ(finishes, 1);
    // Block k starts at 100 * (k - 1), so a length of 20 puts the line at z = 2000, where k is 21.
    EXPECT_EQ(road.placed[21].name, "Finish");
    EXPECT_FLOAT_EQ(road.placed[21].z, 2000);
    // The rotation moved on under the finishing line: the kind due there is skipped.
    // Block k is of kind (k + 1) mod 3; the finishing line took the place of kind 1.
    EXPECT_EQ(road.placed[20].name[1], '0');
    EXPECT_EQ(road.placed[22].name[1], '2');
    EXPECT_FALSE(road.generator->isEndlessTrack);
    EXPECT_EQ(road.generator->trackLength, 20);
}

TEST(BlockGeneratorTest, AnEndlessRoadHasNoFinishingLine) {
    Road road;
    road.AddVehicle(0);
    road.generator->StartInfiniteGeneration(11);
    ASSERT_TRUE(road.DriveUntil(30, 200));
    for (const PlacedBlock& block : road.placed)
        EXPECT_NE(block.name, "Finish");
}

TEST(BlockGeneratorTest, WithoutAVehicleExactlyThreeBlocksArePlaced) {
    Road road;
    road.generator->StartInfiniteGeneration(5);
    // The frames go on long after the third block, to show that the road stops growing by itself
    // while no vehicle moves its target on.
    for (int frame = 0; frame < 120; ++frame)
        road.Step();
    ASSERT_EQ(road.placed.size(), 3u);
    EXPECT_FLOAT_EQ(road.placed[0].z, -100);
    EXPECT_FLOAT_EQ(road.placed[1].z, 0);
    EXPECT_FLOAT_EQ(road.placed[2].z, 100);
}

TEST(BlockGeneratorTest, AtMostOneBlockIsPlacedPerFrame) {
    Road road;
    road.generator->StartInfiniteGeneration(5);
    road.AddVehicle(5000);  // far ahead: the road has to catch up
    for (int frame = 1; frame <= 20; ++frame) {
        // The count must equal the frame number each time, so a frame that places nothing fails
        // the test as well as one that places two.
        road.Step();
        EXPECT_EQ(road.generator->totalBlocksGenerated, frame);
    }
}

TEST(BlockGeneratorTest, WithDeletionOffOnlyTheFirstBlocksColliderIsSolid) {
    Road road;
    road.AddVehicle(0);
    road.AddVehicle(0);
    road.generator->StartInfiniteGeneration(8);
    ASSERT_TRUE(road.DriveUntil(30, 300));
    ASSERT_EQ(road.generator->generatedVBlocks.size(), 30u);
    for (size_t i = 0; i < road.generator->generatedVBlocks.size(); ++i) {
        auto* variant = road.generator->generatedVBlocks[i]->GetComponent<Korvane::BlockVariant>();
        ASSERT_NE(variant->RoadBlockingCollider(), nullptr);
        // A trigger lets vehicles through. The oldest block is the solid one, which closes the
        // road behind them, and the others stay open.
        EXPECT_EQ(variant->RoadBlockingCollider()->isTrigger, i != 0) << "block " << i;
    }
    EXPECT_FLOAT_EQ(road.generator->generatedVBlocks.front()->transform().position().z, -100);
}

TEST(BlockGeneratorTest, DeletionFollowsTheRearmostVehicleAndHardensTheNewOldest) {
    RoadConfig deleting;
    deleting.deletePreviousBlocks = true;
    Road road(deleting);
    platform::GameObject* leader = road.AddVehicle(0);
    platform::GameObject* trailer = road.AddVehicle(0);
    road.generator->StartInfiniteGeneration(8);
    // This changes only which vehicles the test drives. The trailer stays at z = 0 and still
    // counts for the generator, and the block at -100 is less than 150 behind it, so nothing is
    // removed.
    road.vehicles = {leader};  // only the leader moves
    ASSERT_TRUE(road.DriveUntil(10, 300));
    EXPECT_EQ(road.generator->generatedVBlocks.size(), 10u);  // the trailer holds the road

    trailer->transform().localPosition.z = 420;
    ASSERT_TRUE(road.DriveUntil(11, 300));
    road.sim.Step();  // destruction takes effect at the end of the frame
    // Origins more than 150 behind z = 420 are gone: -100, 0, 100 and 200.
    ASSERT_EQ(road.generator->generatedVBlocks.size(), 7u);
    // Eleven blocks were placed and four are gone, which leaves the seven checked above. The new
    // oldest starts at 300, only 120 behind the trailer, and has turned from a trigger into the
    // solid end of the road.
    EXPECT_FLOAT_EQ(road.generator->lastPlayerPosZ, 420);
    platform::GameObject* oldest = road.generator->generatedVBlocks.front();
    EXPECT_FLOAT_EQ(oldest->transform().position().z, 300);
    EXPECT_FALSE(oldest->GetComponent<Korvane::BlockVariant>()->RoadBlockingCollider()->isTrigger);
}

TEST(BlockGeneratorTest, TargetPositionOnlyGrows) {
    Road road;
    platform::GameObject* car = road.AddVehicle(0);
    road.generator->StartInfiniteGeneration(2);
    ASSERT_TRUE(road.DriveUntil(8, 300));
    const float reached = road.generator->targetPosZ;
    // If the target followed the car back, the generator would lose track of how far the road had
    // been asked to reach.
    car->transform().localPosition.z = -50;  // respawned behind
    road.Step();
    EXPECT_FLOAT_EQ(road.generator->targetPosZ, reached);
}

TEST(BlockGeneratorTest, StoppingEndsPlacing) {
    Road road;
    road.AddVehicle(0);
    road.generator->StartInfiniteGeneration(2);
    ASSERT_TRUE(road.DriveUntil(5, 300));
    road.generator->StopBlockGeneration();
    // Driving gives up when the count is not reached, so a false result means that no sixth block
    // came.
    EXPECT_FALSE(road.DriveUntil(6, 300));
    EXPECT_EQ(road.generator->totalBlocksGenerated, 5);
}

TEST(BlockGeneratorTest, ASecondStartReseedsAndCollectsTheKindsAgain) {
    Road road;
    road.generator->StartInfiniteGeneration(4);
    // Moves the state away from the seed, so that only a real reseed by the second start can bring
    // it back.
    Korvane::BlockGenerator::seedFactory->GetRandomInt(0, 100);
    road.generator->StartInfiniteGeneration(4);
    EXPECT_EQ(Korvane::BlockGenerator::seedFactory->state, Korvane::SeedFactory(4).state);
    // Each start appends to the list without clearing it: three kinds collected twice make six
    // entries.
    EXPECT_EQ(road.generator->blocks.size(), 6u);
}

TEST(BlockGeneratorTest, NothingIsPlacedBeforeAStart) {
    Road road;
    road.AddVehicle(0);
    for (int frame = 0; frame < 10; ++frame)
        road.Step();
    EXPECT_TRUE(road.placed.empty());
}

TEST(BlockGeneratorTest, AStartCollectsTheKindsAndTheFinishingLine) {
    Road road;
    road.generator->StartFiniteGeneration(1, 5);
    ASSERT_EQ(road.generator->blocks.size(), 3u);
    EXPECT_EQ(road.generator->blocks[0]->gameObject().name, "K0");
    EXPECT_EQ(road.generator->blocks[2]->gameObject().name, "K2");
    // The finishing kind is kept out of the regular list, so the rotation never reaches it by
    // itself.
    ASSERT_NE(road.generator->finishingLineBlock, nullptr);
    EXPECT_EQ(road.generator->finishingLineBlock->gameObject().name, "F");
    EXPECT_TRUE(road.generator->canGenerate);
}

TEST(BlockGeneratorTest, WithoutARegularKindNothingIsBuilt) {
    RoadConfig empty;
    empty.variantCounts = {};
    Road road(empty);
    road.generator->StartFiniteGeneration(1, 5);
    // The finishing line is still in the hierarchy, but it is not enough to build a road from.
    EXPECT_FALSE(road.generator->canGenerate);
    for (int frame = 0; frame < 5; ++frame)
        road.Step();
    EXPECT_TRUE(road.placed.empty());
}

TEST(BlockGeneratorTest, AFiniteRoadWithoutFinishingKindGoesOnWithRegularKinds) {
    RoadConfig noFinish;
    noFinish.finishingLine = false;
    Road road(noFinish);
    road.AddVehicle(0);
    road.generator->StartFiniteGeneration(1, 3);
    ASSERT_TRUE(road.DriveUntil(8, 300));
    // With a length of 3 the line would be due at z = 300, which is block 4. A regular kind fills
    // the place and the road goes on to the eighth block.
    EXPECT_EQ(road.placed[4].name[0], 'K');
}

}  // namespace
