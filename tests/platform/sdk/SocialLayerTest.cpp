/*
 * Initialises the static SocialLayer with and without a forced failure and checks the callback,
 * the state and the records.
 */
#include "platform/sdk/SocialLayer.h"
#include "tests/platform/device/TempDataFolder.h"

#include <gtest/gtest.h>

namespace {

using platform::SocialLayer;

class SocialLayerTest : public ::testing::Test {
protected:
    // The layer's state is static, so it is reset here to keep one test's initialisation or forced
    // failure out of the next.
    void TearDown() override { SocialLayer::Reset(); }
    platform::test::TempDataFolder folder;
};

TEST_F(SocialLayerTest, InitialisesOnceAndCountsActivations) {
    std::vector<bool> results;
    SocialLayer::Init([&](bool ok) { results.push_back(ok); });
    SocialLayer::ActivateApp();
    EXPECT_TRUE(SocialLayer::IsInitialized());
    EXPECT_EQ(results, std::vector<bool>{true});
    const auto records = SocialLayer::Recorded();
    // One record for the initialisation, then one for the activation.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["ok"], true);
    EXPECT_EQ(records[1]["kind"], "activate_app");
}

TEST_F(SocialLayerTest, AFailedInitialisationLeavesItUninitialised) {
    SocialLayer::FailInit(true);
    // Starts as true, so only a callback that ran with false can pass.
    bool result = true;
    SocialLayer::Init([&](bool ok) { result = ok; });
    EXPECT_FALSE(result);
    EXPECT_FALSE(SocialLayer::IsInitialized());
    ASSERT_EQ(SocialLayer::Recorded().size(), 1u);
    EXPECT_EQ(SocialLayer::Recorded()[0]["ok"], false);
}

}  // namespace
