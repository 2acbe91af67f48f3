/*
 * Follows a toast from Show, which logs and queues it on the calling thread, to DeliverQueued,
 * which hands it to subscribers on the thread that calls it. The fixture subscribes to record each
 * text and the thread it arrived on. The queue and the subscriber list are static, so they are
 * cleaned up around each test.
 */
#include "platform/device/Toast.h"

#include "platform/engine/CapturingLogSink.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using namespace platform;

class ToastTest : public ::testing::Test {
protected:
    void SetUp() override {
        Toast::ClearQueued();
        subscription = Toast::Shown().Subscribe([this](const std::string& text) {
            shown.push_back(text);
            threads.push_back(std::this_thread::get_id());
        });
    }
    void TearDown() override {
        // The callback captures this fixture, which is destroyed after the test, so it must not
        // stay subscribed.
        Toast::Shown().Unsubscribe(subscription);
        Toast::ClearQueued();
    }
    ScopedLogCapture log;
    SubscriptionId subscription = 0;
    std::vector<std::string> shown;
    std::vector<std::thread::id> threads;
};

TEST_F(ToastTest, AToastFromAnyThreadIsLoggedAtOnceAndShownOnTheDeliveringThread) {
    std::thread worker([] {
        Toast::Show("Play Again Request Sent");
        Toast::Show("Opponent left the race");
    });
    // After the join both toasts are queued, so the count below cannot change under the test.
    worker.join();
    EXPECT_TRUE(log->Contains("toast: Play Again Request Sent"));
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(Toast::PendingCount(), 2u);

    Toast::DeliverQueued();
    EXPECT_EQ(shown,
              (std::vector<std::string>{"Play Again Request Sent", "Opponent left the race"}));
    for (const std::thread::id id : threads)
        EXPECT_EQ(id, std::this_thread::get_id());
    // A second delivery must find the queue empty and show nothing again.
    Toast::DeliverQueued();
    EXPECT_EQ(shown.size(), 2u);
}

TEST_F(ToastTest, UndeliveredToastsKeepOnlyTheNewest) {
    const size_t extra = 3;
    // Three toasts more than fit, so numbers 0, 1 and 2 are dropped. Toast 3 is then the first
    // shown and MAX_PENDING + 2 the last.
    for (size_t i = 0; i < Toast::MAX_PENDING + extra; ++i)
        Toast::Show("toast " + std::to_string(i));
    EXPECT_EQ(Toast::PendingCount(), Toast::MAX_PENDING);
    Toast::DeliverQueued();
    ASSERT_EQ(shown.size(), Toast::MAX_PENDING);
    EXPECT_EQ(shown.front(), "toast " + std::to_string(extra));
    EXPECT_EQ(shown.back(), "toast " + std::to_string(Toast::MAX_PENDING + extra - 1));
}

}  // namespace
