/*
 * Changes an event's listener list during a raise, from inside a listener and from several
 * threads, and checks who gets called and how many listeners remain.
 */
#include "platform/engine/Event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using platform::Event;
using platform::SubscriptionId;

TEST(Event, SubscribingOrUnsubscribingWhileRaisingAffectsOnlyLaterRaises) {
    Event<int> event;
    std::vector<int> calls;
    SubscriptionId second = 0;
    SubscriptionId first = event.Subscribe([&](int v) {
        calls.push_back(v);
        // The new listener misses the raise of 1 that adds it. Raise 2 then reaches it alone,
        // since first is gone by that time, and pushes 100 + 2 = 102.
        if (!second) second = event.Subscribe([&](int w) { calls.push_back(100 + w); });
    });
    event.Raise(1);
    EXPECT_EQ(calls, (std::vector<int>{1}));
    event.Unsubscribe(first);
    event.Raise(2);
    EXPECT_EQ(calls, (std::vector<int>{1, 102}));
    event.Unsubscribe(12345);  // unknown id: nothing happens
    EXPECT_EQ(event.ListenerCount(), 1u);
}

TEST(Event, ConcurrentSubscriptionsAreNeverLost) {
    Event<> event;
    constexpr int THREADS = 4, EACH = 500;
    std::atomic<int> raised{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < EACH; ++i) {
                SubscriptionId temp = event.Subscribe([] {});
                event.Subscribe([&] { raised++; });
                event.Unsubscribe(temp);
                event.Raise();
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(event.ListenerCount(), static_cast<size_t>(THREADS * EACH));
    // Raises made while the threads ran hit a varying number of listeners, so counting restarts at
    // 0; one raise must then reach 4 * 500 = 2000.
    raised = 0;
    event.Raise();
    EXPECT_EQ(raised.load(), THREADS * EACH);
}

}  // namespace
