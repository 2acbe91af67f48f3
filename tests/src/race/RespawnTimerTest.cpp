// The recentre button's attempts and cool-down.
#include "CountdownFixture.h"
#include "core/GameConstants.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "race/RespawnTimer.h"

#include <gtest/gtest.h>

#include <optional>

namespace Korvane::Tests {
namespace {

// Tests call Build and then step once before they read the timer, so its start has run with the
// room's amount in place.
class RespawnTimerTest : public CountdownFixture {
protected:
    void TearDown() override {
        // Null when the test has destroyed the button itself. The step lets the destruction take
        // effect while the client is still current and the base fixture still stands.
        if (object) platform::GameObject::Destroy(object);
        sim.Step();
        platform::RoomClient::SetCurrent(nullptr);
        CountdownFixture::TearDown();
    }

    /// The button with its caption and three attempt images, in a room with "ra" = `amount`.
    void Build(std::optional<float> amount) {
        StartRoom({0});
        if (amount) {
            ASSERT_TRUE(Host()->SetRoomProperties({{"ra", *amount}}));
        } else {
            // A null value takes the property out of the room, which the wait below confirms by
            // expecting no "ra" at all.
            ASSERT_TRUE(Host()->SetRoomProperties({{"ra", nullptr}}));
        }
        ASSERT_TRUE(Until([&] {
            return (Host()->CurrentRoom()->Property("ra") != nullptr) == amount.has_value();
        }));
        platform::RoomClient::SetCurrent(Host());
        platform::Engine::ConstructionScope scope(sim.engine());
        object = platform::GameObject::Create("Recenter");
        button = object->AddComponent<platform::Button>();
        caption = platform::GameObject::Create("SpawnTimerText", &object->transform())
                      ->AddComponent<platform::Text>();
        timer = object->AddComponent<RespawnTimer>();
        // The caption and the images are filled in before any frame runs, so the timer finds them
        // when it starts.
        timer->SpawnTimerText = caption;
        for (int i = 0; i < 3; ++i)
            timer->imagesAttemps.push_back(
                platform::GameObject::Create("Attempt" + std::to_string(i + 1),
                                             &object->transform())
                    ->AddComponent<platform::Image>());
    }
    int ShownImages() const {
        int n = 0;
        // Reads each image's own switch, so hiding the button above them does not change the
        // count.
        for (platform::Image* image : timer->imagesAttemps)
            n += image->gameObject().activeSelf() ? 1 : 0;
        return n;
    }

    platform::GameObject* object = nullptr;
    platform::Button* button = nullptr;
    platform::Text* caption = nullptr;
    RespawnTimer* timer = nullptr;
};

TEST_F(RespawnTimerTest, TheEntryAmountGivesTheAttempts) {
    // This amount is the border between two and three attempts: 125 lies above it and gives 3,
    // while 20 itself still gives 2. Without an amount the timer takes 10, which also gives 2.
    GameConstants::RaceRecenterCountBreakdown = 20.0f;
    struct Case {
        std::optional<float> amount;
        int attempts;
    };
    for (const Case& c : {Case{125.0f, 3}, Case{20.0f, 2}, Case{std::nullopt, 2}}) {
        SCOPED_TRACE(c.amount ? std::to_string(*c.amount) : "no amount");
        Build(c.amount);
        sim.Step();
        EXPECT_EQ(timer->maxAttempt, c.attempts);
        EXPECT_EQ(ShownImages(), c.attempts);
        EXPECT_EQ(timer->race_Amount, c.amount.value_or(10.0f));
        EXPECT_EQ(caption->text, RespawnTimer::CAPTION);
        // Each case needs a fresh room. The pointer is reset so that TearDown does not destroy the
        // button twice, and the seats go before the service they were made on.
        platform::GameObject::Destroy(object);
        object = nullptr;
        sim.Step();
        seats.clear();
        service.reset();
    }
}

TEST_F(RespawnTimerTest, EachClickCoolsTheButtonDownAndTheLastHidesIt) {
    GameConstants::RaceRecenterCountBreakdown = 20.0f;
    Build(50.0f);
    sim.Step();
    ASSERT_EQ(timer->maxAttempt, 3);
    // Covers the clicks that leave attempts, from 3 to 2 and from 2 to 1; the click that uses up
    // the last one behaves differently and follows the loop.
    for (int attemptsLeft = 2; attemptsLeft >= 1; --attemptsLeft) {
        button->Press();
        EXPECT_EQ(timer->maxAttempt, attemptsLeft);
        EXPECT_EQ(ShownImages(), attemptsLeft);
        EXPECT_FALSE(button->interactable);
        std::vector<std::string> captions;
        ASSERT_TRUE(sim.SimulateUntil(
            [&] {
                // Stores a caption only when it differs from the last one, so the many frames of
                // one second give one entry. It records before testing the button, so the caption
                // shown when the button wakes is included.
                if (captions.empty() || captions.back() != caption->text)
                    captions.push_back(caption->text);
                return button->interactable;
            },
            5));
        EXPECT_EQ(captions, (std::vector<std::string>{"3", "2", "1", RespawnTimer::CAPTION}));
        EXPECT_EQ(caption->text, RespawnTimer::CAPTION);
    }
    // The last attempt starts no countdown: the caption is emptied and the whole button goes
    // inactive.
    button->Press();
    EXPECT_EQ(timer->maxAttempt, 0);
    EXPECT_EQ(ShownImages(), 0);
    EXPECT_EQ(caption->text, "");
    EXPECT_FALSE(object->activeSelf()) << "no attempts left: the button is hidden";
}

}  // namespace
}  // namespace Korvane::Tests
