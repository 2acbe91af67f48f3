#include "track/SeedFactory.h"

#include "core/Helper.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

namespace {

using Korvane::SeedFactory;

std::vector<int> Draws(SeedFactory& factory, int count, int min, int max) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i)
        out.push_back(factory.GetRandomInt(min, max));
    return out;
}

struct Golden {
    int seed;
    std::vector<int> draws;  ///< the first 32 draws in [0, 3)
};

// Frozen: a change of the algorithm, its seeding or its range reduction changes the road that
// both clients build, so it must fail here first.
const Golden GOLDEN[] = {
    {0, {2, 1, 2, 2, 1, 1, 2, 1, 1, 1, 2, 0, 1, 2, 2, 2,
         2, 2, 0, 0, 1, 2, 1, 2, 1, 1, 2, 1, 1, 1, 1, 1}},
    {1, {1, 0, 0, 0, 0, 2, 2, 1, 1, 1, 1, 2, 2, 2, 1, 0,
         0, 0, 0, 0, 0, 2, 1, 0, 0, 1, 1, 1, 2, 2, 0, 2}},
    {999, {2, 0, 2, 1, 1, 0, 1, 1, 1, 0, 2, 1, 0, 2, 0, 0,
           2, 1, 0, 0, 2, 0, 2, 0, 1, 2, 0, 2, 1, 2, 2, 2}},
};

TEST(SeedFactoryTest, FirstDrawsOfKnownSeedsAreFrozen) {
    for (const Golden& golden : GOLDEN) {
        SeedFactory factory(golden.seed);
        EXPECT_EQ(Draws(factory, 32, 0, 3), golden.draws) << "seed " << golden.seed;
    }
}

TEST(SeedFactoryTest, SeedingSpreadsTheSeedOverTheWholeState) {
    // SplitMix64's first two outputs for counter 0, split into low and high words.
    EXPECT_EQ(SeedFactory(0).state,
              (std::array<uint32_t, 4>{0x7b1dcdafu, 0xe220a839u, 0xa1b965f4u, 0x6e789e6au}));
}

TEST(SeedFactoryTest, TwoFactoriesWithOneSeedDrawTheSameWhateverRunsInBetween) {
    SeedFactory first(123456);
    SeedFactory second(123456);
    SeedFactory other(123456);
    std::vector<int> a, b;
    for (int i = 0; i < 200; ++i) {
        a.push_back(first.GetRandomInt(0, 7));
        // Other generators, and another factory of the same seed, draw in between.
        Korvane::Helper::rng();
        other.GetRandomInt(0, 1000);
        b.push_back(second.GetRandomInt(0, 7));
    }
    EXPECT_EQ(a, b);
}

TEST(SeedFactoryTest, ACopiedStateContinuesTheSequence) {
    SeedFactory original(42);
    Draws(original, 5, 0, 10);
    SeedFactory resumed(7);
    resumed.state = original.state;
    EXPECT_EQ(Draws(resumed, 20, -50, 50), Draws(original, 20, -50, 50));
}

TEST(SeedFactoryTest, NegativeSeedsAreSeedsOfTheirOwn) {
    SeedFactory negative(-1);
    SeedFactory positive(1);
    EXPECT_NE(Draws(negative, 16, 0, 1000), Draws(positive, 16, 0, 1000));
}

TEST(SeedFactoryTest, AnEmptyRangeGivesItsMinimumWithoutADraw) {
    SeedFactory factory(5);
    const auto before = factory.state;
    EXPECT_EQ(factory.GetRandomInt(4, 4), 4);
    EXPECT_EQ(factory.GetRandomInt(9, 2), 9);
    EXPECT_EQ(factory.state, before);
    EXPECT_EQ(factory.GetRandomInt(3, 4), 3);
    EXPECT_NE(factory.state, before);
}

TEST(SeedFactoryTest, DrawsStayInsideExtremeRanges) {
    struct Range {
        int min, max;
    };
    const Range ranges[] = {
        {INT_MIN, INT_MAX}, {INT_MIN, INT_MIN + 2}, {INT_MAX - 1, INT_MAX}, {-3, 0}};
    SeedFactory factory(77);
    for (const Range& r : ranges) {
        for (int i = 0; i < 1000; ++i) {
            const int v = factory.GetRandomInt(r.min, r.max);
            ASSERT_GE(v, r.min);
            ASSERT_LT(v, r.max);
        }
    }
}

TEST(SeedFactoryTest, ARangeOfTwoThirdsOfTheWordIsNotSkewedTowardsItsStart) {
    // With x mod n for n = 2^33 / 3, the lower half of the range would come up twice as often
    // as the upper half.
    constexpr int64_t SPAN = 2863311531;  // about 2^33 / 3
    constexpr int MIN = INT_MIN;
    constexpr int MAX = static_cast<int>(MIN + SPAN);
    SeedFactory factory(2024);
    int lower = 0;
    constexpr int DRAWS = 30000;
    for (int i = 0; i < DRAWS; ++i)
        if (static_cast<int64_t>(factory.GetRandomInt(MIN, MAX)) - MIN < SPAN / 2) ++lower;
    EXPECT_NEAR(static_cast<double>(lower) / DRAWS, 0.5, 0.02);
}

TEST(SeedFactoryTest, SmallRangesAreEvenlyFilled) {
    SeedFactory factory(31337);
    std::array<int, 3> counts{};
    constexpr int DRAWS = 30000;
    for (int i = 0; i < DRAWS; ++i)
        ++counts[static_cast<size_t>(factory.GetRandomInt(0, 3))];
    for (int c : counts)
        EXPECT_NEAR(c, DRAWS / 3, 400);
}

}  // namespace
