/*
 * Checks an observable number that calls its subscribers inside the assignment itself, so the
 * tests need no frames and compare the values heard right away. A subscription ends by disposing
 * or destroying its handle or, if bound to a token, by cancelling that token. The harder cases
 * change the subscriber list or the value while a notification is still running, and the last test
 * lets a handle and a token outlive the value.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/async/ObservableValue.h"

using namespace engine;
using namespace engine::async;

TEST(ObservableValueTest, NewSubscriberHearsTheCurrentValueThenEveryAssignment) {
    ObservableLong coins(5);
    std::vector<int64_t> seen;
    Subscription subscription = coins.Subscribe([&](int64_t v) { seen.push_back(v); });
    EXPECT_EQ(seen, (std::vector<int64_t>{5}));
    coins = 7;
    coins = 7; // unchanged: still heard
    coins.SetValue(-3);
    EXPECT_EQ(seen, (std::vector<int64_t>{5, 7, 7, -3}));
    EXPECT_EQ(coins.Value(), -3);

    subscription.Dispose();
    subscription.Dispose();
    coins = 9;
    EXPECT_EQ(seen.size(), 4u);
    {
        Subscription scoped = coins.Subscribe([&](int64_t v) { seen.push_back(v); });
    }
    // The scoped handle heard 9 on subscribing and ended at its brace, so 10 reaches nobody.
    coins = 10;
    EXPECT_EQ(seen, (std::vector<int64_t>{5, 7, 7, -3, 9}));
}

TEST(ObservableValueTest, TokenBoundSubscriptionEndsWhenCancelled) {
    ObservableLong population;
    std::vector<int64_t> seen;
    CancellationTokenSource source;
    // The returned handle is dropped at once, yet 1 is still heard: here the token, not the
    // handle, ends the subscription. The 0 in the expected values is the starting value.
    population.Subscribe([&](int64_t v) { seen.push_back(v); }, source.Token());
    population = 1;
    source.Cancel();
    population = 2;
    EXPECT_EQ(seen, (std::vector<int64_t>{0, 1}));
    EXPECT_EQ(population.SubscriberCount(), 0u);

    // Not even the current value, 2, is delivered.
    population.Subscribe([&](int64_t v) { seen.push_back(v); }, source.Token()); // already cancelled
    EXPECT_EQ(seen.size(), 2u);
}

// Re-entry from inside a notification: each case subscribes "a", "b", "c" (in that order), where
// "b" does something to the value while it is being notified of 1.
TEST(ObservableValueTest, ReentryFromInsideANotification) {
    struct Fixture {
        // Declared first, so it is destroyed last, after the handles and the trace.
        ObservableLong Value;
        std::vector<std::string> Trace;
        Subscription A, B, C, Added;
        bool Acted = false;
    };
    struct Case {
        const char* name;
        void (*act)(Fixture&);
        std::vector<std::string> trace; // after the assignment of 1, then of 2
    };
    const Case cases[] = {
        {"disposes itself", [](Fixture& f) { f.B.Dispose(); }, {"a1", "b1", "c1", "a2", "c2"}},
        {"disposes a later one", [](Fixture& f) { f.C.Dispose(); }, {"a1", "b1", "a2", "b2"}},
        {"disposes an earlier one", [](Fixture& f) { f.A.Dispose(); }, {"a1", "b1", "c1", "b2", "c2"}},
        {"subscribes another",
         [](Fixture& f) {
             // The newcomer hears 1 on subscribing, between b1 and c1, and is not called again by
             // the running notification.
             f.Added = f.Value.Subscribe([&f](int64_t v) { f.Trace.push_back("d" + std::to_string(v)); });
         },
         {"a1", "b1", "d1", "c1", "a2", "b2", "c2", "d2"}},
        {"assigns again",
         [](Fixture& f) { f.Value = 5; },
         // everyone hears 5; the notification of 1 stops, so nobody is left on the stale value
         {"a1", "b1", "a5", "b5", "c5", "a2", "b2", "c2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        auto record = [&f](const char* name) {
            return [&f, name](int64_t v) {
                f.Trace.push_back(name + std::to_string(v));
            };
        };
        f.A = f.Value.Subscribe(record("a"));
        f.B = f.Value.Subscribe([&f, act = c.act](int64_t v) {
            f.Trace.push_back("b" + std::to_string(v));
            // Subscribing calls this with 0, so the action cannot run before C is set; Acted
            // limits it to one run.
            if (v == 1 && !f.Acted) {
                f.Acted = true;
                act(f);
            }
        });
        f.C = f.Value.Subscribe(record("c"));
        // Drops a0, b0 and c0, the calls made on subscribing.
        f.Trace.clear();
        f.Value = 1;
        f.Value = 2;
        EXPECT_EQ(f.Trace, c.trace);
    }
}

TEST(ObservableValueTest, SubscriptionOutlivingItsValueIsHarmless) {
    auto value = std::make_unique<ObservableLong>(1);
    CancellationTokenSource source;
    Subscription subscription = value->Subscribe([](int64_t) {});
    value->Subscribe([](int64_t) {}, source.Token());
    // The value goes first; both later ways to unsubscribe must then not reach into it.
    value.reset();
    subscription.Dispose();
    source.Cancel();
}
