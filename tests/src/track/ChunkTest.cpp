/*
 * Checks how chunks lay out their rows of items and how the controller moves chunks round as a
 * camera or target passes them. Templates are written as JSON, instantiated in a small world and
 * stepped where a chunk has to start or follow the camera. Positions are judged by the bounds of
 * the ground and the items instead of by their origins, which is why several cases put the ground
 * off the chunk's origin. Parameterised tests repeat one rule over several rows or ground offsets.
 */
#include "track/Chunk.h"

#include "platform/render/Camera.h"
#include "src/track/ChunkFixture.h"
#include "track/Block.h"
#include "track/ChunkController.h"
#include "track/ChunkFactory.h"
#include "track/ChunkItem.h"
#include "track/ChunkItemController.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using track_test::ChunkWorld;

// Tolerance for positions that went through several float additions.
constexpr float EPS = 1e-3f;

struct RowCase {
    const char* name;
    float chunkLength;
    std::vector<float> itemLengths;  ///< z sizes of the items
    // Free space between the end of one item and the start of the next.
    float zOffset;
};

// Writes a controller object with one child per item. Each item is centred on its origin in z, so
// it reaches half its length either way. The 30 degree turn is about the z axis and leaves that
// length unchanged.
std::string RowJson(const RowCase& row) {
    std::string items;
    for (size_t i = 0; i < row.itemLengths.size(); ++i)
        items += fmt::format(
            R"({}{{"name": "Item{}", "components": [{{"type": "MeshRenderer",
                "size": [1, 2, {}], "center": [0, 1, 0]}}, {{"type": "ChunkItem",
                "xOffset": -8, "axisAngle": [0, 0, 30]}}]}})",
            i ? ", " : "", i, row.itemLengths[i]);
    return fmt::format(
        R"({{"name": "Row", "components": [{{"type": "ChunkItemController", "zOffset": {}}}],
            "children": [{}]}})",
        row.zOffset, items);
}

class ChunkRowTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(ChunkRowTest, ShowsOnlyTheItemsThatStartWithinTheChunkPackedZOffsetApart) {
    const RowCase& row = GetParam();
    // Layout draws from the shared generator, so the rule is tried with several seeds. The
    // expected positions below follow the controller's own list, whatever order it ends up in.
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        Korvane::Helper::Reseed(seed);
        ChunkWorld world;
        auto* root = world.Add(
            ChunkWorld::ChunkJson("C", 0, row.chunkLength, row.chunkLength / 2, RowJson(row)));
        world.sim.Step();  // the chunk starts: its row is laid out
        auto* chunk = root->GetComponent<Korvane::Chunk>();
        const auto& items = chunk->chunkItemController.at(0)->chunkItems;
        ASSERT_EQ(items.size(), row.itemLengths.size());

        const float endZ = chunk->GetMaxBound().z;
        // The first item's origin lies its full length after the chunk's start, so an item of 4
        // leaves 2 free before it. From there the loop recomputes each position from the bounds of
        // the item before it.
        float z = chunk->GetMinBound().z + items.front()->GetSize().z;
        bool hiding = false;
        for (size_t i = 0; i < items.size(); ++i) {
            const Korvane::ChunkItem* item = items[i];
            SCOPED_TRACE(fmt::format("seed {}, item {} in row order", seed, i));
            // Once one item does not start within the chunk, no later one does.
            hiding = hiding || z > endZ;
            EXPECT_EQ(item->gameObject().activeSelf(), !hiding);
            if (hiding) continue;
            const platform::Vector3 at = item->transform().position();
            EXPECT_NEAR(at.z, z, EPS);
            EXPECT_NEAR(at.x, -8, EPS);
            EXPECT_LE(at.z, endZ);
            EXPECT_NEAR(item->transform().eulerAngles().z, 30, 0.01f);
            // The next origin is the gap plus half the next length after this item's end. With a
            // gap of 2, an item of 4 at z = 4 ends at 6, and a following item of 6 goes to 2 + 6 +
            // 3 = 11.
            if (i + 1 < items.size())
                z = row.zOffset + item->GetMaxBound().z + items[i + 1]->GetSize().z / 2;
        }
    }
}

// An item is judged by its origin, not by its end. In the third case the first item of 8 sits at 8
// and reaches 12, past the chunk's end at 10, yet it is shown. The next would be at 3 + 12 + 4 =
// 19 and is hidden.
INSTANTIATE_TEST_SUITE_P(Rows, ChunkRowTest,
                         ::testing::Values(RowCase{"AllFit", 100, {4, 6, 2, 8}, 2},
                                           RowCase{"SomeDoNotFit", 20, {4, 3, 5, 4, 6, 2}, 1},
                                           RowCase{"OnlyTheFirstFits", 10, {8, 8, 8}, 3},
                                           RowCase{"OneItem", 10, {4}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ChunkRowTest, TheLastItemObeysTheSameRuleAsTheOthers) {
    // Three items of 4 in a chunk of 13 placed at z 4, 9 and 14: the third starts past the
    // end and is hidden, wherever the template put it (at 0 here, which would give it a place
    // overlapping the second if it were placed from its own earlier extent).
    const RowCase row{"", 13, {4, 4, 4}, 1};
    ChunkWorld world;
    auto* root = world.Add(ChunkWorld::ChunkJson("C", 0, 13, 6.5f, RowJson(row)));
    world.sim.Step();
    int shown = 0;
    for (const auto* item :
         root->GetComponent<Korvane::Chunk>()->chunkItemController[0]->chunkItems)
        shown += item->gameObject().activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 2);
}

struct RecycleCase {
    const char* name;
    float groundCentreZ;  ///< ahead of the chunk's origin
};

// Runs the recycling check with the ground at, ahead of and behind the chunk's origin, so code
// that lines up origins instead of grounds would be caught.
class ChunkRecycleTest : public ::testing::TestWithParam<RecycleCase> {};

TEST_P(ChunkRecycleTest, TheChunkBehindMovesDirectlyAfterTheLastOne) {
    constexpr float LENGTH = 10;
    ChunkWorld world;
    std::string chunks;
    // Subtracting the ground offset puts the ground centres at 0, 10, 20 and 30 in every case, so
    // the camera meets the same row and only the origins differ.
    for (int i = 0; i < 4; ++i)
        chunks += (i ? ", " : "") +
                  ChunkWorld::ChunkJson(fmt::format("C{}", i),
                                        LENGTH * static_cast<float>(i) - GetParam().groundCentreZ,
                                        LENGTH, GetParam().groundCentreZ, "", "Chunks");
    auto* controllerObject = world.Add(
        R"({"name": "Chunks", "components": [{"type": "ChunkController"}], "children": [)" +
        chunks + "]}");
    auto* cameraObject = platform::GameObject::Create("Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->AddComponent<platform::Camera>();
    cameraObject->transform().localPosition = {0, 2, 0};
    auto* controller = controllerObject->GetComponent<Korvane::ChunkController>();

    std::vector<std::string> movedOrder;
    for (int frame = 0; frame < 240; ++frame) {  // 4 s at 30 units a second: 12 chunks passed
        // Remembered before the step, so that finding it at the back afterwards shows that this
        // frame moved it.
        const Korvane::Chunk* front = controller->chunks.front();
        cameraObject->transform().localPosition.z += 0.5f;
        world.sim.Step();
        if (controller->chunks.back() == front) movedOrder.push_back(front->gameObject().name);
        // The row must stay closed in each frame, also in the one where a chunk changes ends:
        // every ground starts where the one before it stops.
        const auto& list = controller->chunks;
        ASSERT_EQ(list.size(), 4u);
        for (size_t i = 1; i < list.size(); ++i)
            ASSERT_NEAR(list[i]->GetMinBound().z, list[i - 1]->GetMaxBound().z, EPS)
                << "frame " << frame << ", chunk " << i;
        // The camera is always over the row, never past its end.
        ASSERT_LE(list.back()->GetMaxBound().z,
                  cameraObject->transform().position().z + 4 * LENGTH + 0.5f + EPS);
        // The row is 40 long, so the upper limit above means that it starts at most 0.5, one
        // frame's travel, ahead of the camera. A chunk moved away too early would break it, and
        // one moved too late would break this lower limit.
        ASSERT_GT(list.back()->GetMaxBound().z, cameraObject->transform().position().z);
    }
    // Each chunk went round in turn, the rearmost first.
    ASSERT_GE(movedOrder.size(), 8u);
    // Eight moves are two full rounds of the four chunks, so C0 has to come up again as the fifth.
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(movedOrder[i], fmt::format("C{}", i % 4));
}

INSTANTIATE_TEST_SUITE_P(Grounds, ChunkRecycleTest,
                         ::testing::Values(RecycleCase{"CentredOnOrigin", 0},
                                           RecycleCase{"AheadOfOrigin", 8},
                                           RecycleCase{"BehindOrigin", -5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ChunkControllerTest, ResetPositionLinesTheChunksUpAndClearsTheirFlags) {
    ChunkWorld world;
    auto* root = world.Add(
        R"({"name": "Chunks", "components": [{"type": "ChunkController"}], "children": [)" +
        ChunkWorld::ChunkJson("A", 50, 9.3f, 0, "", "Chunks") + ", " +
        ChunkWorld::ChunkJson("B", -7, 9.3f, 0, "", "Chunks") + "]}");
    auto* controller = root->GetComponent<Korvane::ChunkController>();
    // The two flags are set on different chunks, so the reset has to clear both kinds and on both
    // chunks.
    controller->chunks[1]->updateToFutureChunk = true;
    controller->chunks[0]->updateToPastChunk = true;
    controller->ResetPosition();
    ASSERT_EQ(controller->chunks.size(), 2u);
    // The list order decides the new places, not the old positions 50 and -7. The grounds are
    // centred on the origins, so these lie one length of 9.3 apart.
    EXPECT_NEAR(controller->chunks[0]->transform().position().z, 0, EPS);
    EXPECT_NEAR(controller->chunks[1]->transform().position().z, 9.3f, EPS);
    for (const auto* chunk : controller->chunks)
        EXPECT_FALSE(chunk->UpdateFutureChunk() || chunk->UpdatePastChunk());
}

TEST(ChunkControllerTest, GoingBackwardsTheChunkAheadMovesDirectlyBeforeTheFirstOne) {
    ChunkWorld world;
    std::string chunks;
    for (int i = 0; i < 3; ++i)
        chunks += (i ? ", " : "") + ChunkWorld::ChunkJson(fmt::format("C{}", i),
                                                          10.0f * static_cast<float>(i), 10, 3, "",
                                                          "Chunks");
    auto* root = world.Add(
        R"({"name": "Chunks", "components": [{"type": "ChunkController"}], "children": [)" +
        chunks + "]}");
    auto* controller = root->GetComponent<Korvane::ChunkController>();
    Korvane::Chunk* ahead = controller->chunks.back();  // ground from 18 to 28
    // The target at 17 lies just before this chunk's ground, which starts at 18, so the check
    // marks it for moving back. No frame is run; the test makes each call itself.
    ahead->UpdateTargetPosition({0, 0, 17});
    ahead->CheckPastChunkUpdatation();
    ASSERT_TRUE(ahead->UpdatePastChunk());
    // Read before the move, because afterwards the front of the list is the moved chunk. The first
    // ground starts at -2, so the moved one has to cover -12 to -2.
    const float firstStart = controller->chunks.front()->GetMinBound().z;
    controller->UpdatePastChunk(2);
    EXPECT_EQ(controller->chunks.front(), ahead);
    EXPECT_NEAR(ahead->GetMaxBound().z, firstStart, EPS);
    EXPECT_FALSE(ahead->UpdatePastChunk());
}

TEST(ChunkFactoryTest, MakesAChunkPerCallAndNoneFromATemplateWithoutOne) {
    ChunkWorld world;
    // Both templates are in the file map before the holder that names them is loaded.
    world.files["chunk.json"] = ChunkWorld::ChunkJson("Verge", 0, 30, 15);
    world.files["plain.json"] = R"({"name": "Plain"})";
    // A Block holds template references like any factory's: borrow two of them.
    auto* holder = world.Add(R"({"name": "Holder", "components": [{"type": "Block",
        "variants": ["chunk.json", "plain.json"]}]})");
    const auto& refs = holder->GetComponent<Korvane::Block>()->variants;
    const Korvane::ChunkFactory chunks(refs[0]);
    // Without an argument the chunk gets no parent from the test; the second call passes the
    // holder's transform and expects to find it as the parent.
    Korvane::Chunk* first = chunks.GetNewChunk();
    Korvane::Chunk* second = chunks.GetNewChunk(&holder->transform());
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(second->transform().parent(), &holder->transform());
    EXPECT_NEAR(first->GetMaxBound().z - first->GetMinBound().z, 30, EPS);

    EXPECT_EQ(Korvane::ChunkFactory(refs[1]).GetNewChunk(), nullptr);
    // The object made from the plain template is destroyed at the end of the frame, so a step has
    // to pass before the search can show that nothing stayed behind.
    world.sim.Step();
    EXPECT_EQ(platform::GameObject::Find("Plain"), nullptr);
}

}  // namespace
