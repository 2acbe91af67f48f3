/*
 * Checks how toast notices follow one another over simulated time. A test raises texts through the
 * platform's toast queue, moves the clock on and compares what the notice shows, an empty string
 * standing for nothing. Different texts take turns, while a repeat extends the one on show.
 */
#include "screens/ToastNotice.h"

#include "platform/device/Toast.h"
#include "platform/widgets/Text.h"
#include "tests/src/screens/StartScreensFixture.h"

namespace Korvane::UI::Tests {
namespace {

class ToastNoticeTest : public StartScreensTest {
protected:
    void SetUp() override {
        StartScreensTest::SetUp();
        // The queue is static, so texts left by an earlier test would otherwise be delivered here.
        platform::Toast::ClearQueued();
        LoadScene(R"({"prefab": "ui/ToastNotice.json"})");
        notice = ToastNotice::Instance;
        ASSERT_NE(notice, nullptr);
    }

    void Raise(const std::string& text) {
        platform::Toast::Show(text);
        platform::Toast::DeliverQueued();
    }

    std::string Shown() const { return notice->IsShowing() ? notice->message->text : ""; }

    ToastNotice* notice = nullptr;
};

TEST_F(ToastNoticeTest, NoticesShowOneAfterTheOtherAndThenGo) {
    EXPECT_EQ(Shown(), "");
    Raise("No Internet Connection");
    Raise("Copied");
    sim.Simulate(0.1);
    EXPECT_EQ(Shown(), "No Internet Connection");
    sim.Simulate(2.0);
    EXPECT_EQ(Shown(), "Copied");
    sim.Simulate(2.0);
    EXPECT_EQ(Shown(), "");
}

TEST_F(ToastNoticeTest, TheSameNoticeAgainKeepsItUpWithoutPilingUp) {
    Raise("No Internet Connection");
    sim.Simulate(1.5);
    Raise("No Internet Connection");
    Raise("No Internet Connection");
    // Now 3 s after the first raise but only 1.5 s after the repeats, which restarted its time.
    sim.Simulate(1.5);
    EXPECT_EQ(Shown(), "No Internet Connection") << "shown again for a full moment";
    sim.Simulate(2.5);
    EXPECT_EQ(Shown(), "") << "repeats while it shows are not queued behind it";
}

}  // namespace
}  // namespace Korvane::UI::Tests
