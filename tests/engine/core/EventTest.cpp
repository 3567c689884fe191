/*
 * Checks the engine's callback and logging helpers: events, cancellation tokens and log capture.
 * What matters is when callbacks run if handlers are added, removed or copied at awkward moments,
 * or registered after a cancel. Handlers count or record their calls in locals, which the tests
 * then compare.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Cancellation.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"

using namespace engine;

TEST(EventTest, DispatchUsesSnapshotTakenAtStart) {
    Event<int> event;
    std::vector<std::string> calls;
    // Declared ahead of the first handler, which captures it by reference and reads the handle
    // assigned further down.
    EventHandle second = 0;
    EventHandle first = event.Add([&](int v) {
        calls.push_back("first " + std::to_string(v));
        event.Remove(second); // still called: it was in the snapshot
        event.Add([&](int) { calls.push_back("added"); });
    });
    second = event.Add([&](int v) { calls.push_back("second " + std::to_string(v)); });
    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1"}));
    calls.clear();
    // The snapshot now holds the first handler and the one added during the first call. This call
    // adds another, which has to wait for the next Invoke, so "added" appears once.
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "added"}));
    EXPECT_TRUE(event.Remove(first));
    EXPECT_FALSE(event.Remove(first));
}

TEST(EventTest, HasHandlersFollowsAddAndRemove) {
    Event<> event;
    EXPECT_FALSE(event.HasHandlers());
    auto handle = event.Add([] {});
    EXPECT_TRUE(event.HasHandlers());
    event.Remove(handle);
    EXPECT_FALSE(event.HasHandlers());
}

TEST(CancellationTest, CallbacksRunOnceAndLateRegistrationRunsAtOnce) {
    CancellationTokenSource source;
    int calls = 0;
    auto registration = source.Token().Register([&] { ++calls; });
    // Adds 100 so that a disposed callback that still ran would stand out in the count.
    auto removed = source.Token().Register([&] { calls += 100; });
    removed.Dispose();
    source.Cancel();
    source.Cancel();
    EXPECT_EQ(calls, 1);
    // The source is already cancelled, so the callback runs inside Register and the count goes
    // from 1 to 2.
    auto late = source.Token().Register([&] { ++calls; });
    EXPECT_EQ(calls, 2);
    EXPECT_THROW(source.Token().ThrowIfCancellationRequested(), OperationCanceledException);
    EXPECT_FALSE(CancellationToken::None().CanBeCanceled());
}

TEST(CancellationTest, LinkedSourceFollowsEitherToken) {
    CancellationTokenSource a, b;
    auto linked = CancellationTokenSource::CreateLinked(a.Token(), b.Token());
    EXPECT_FALSE(linked->IsCancellationRequested());
    // Cancels the second token, since a link that watched just the first would go unnoticed
    // otherwise.
    b.Cancel();
    EXPECT_TRUE(linked->IsCancellationRequested());
}

TEST(LogTest, CaptureSeesLevelsInOrder) {
    ScopedLogCapture capture;
    Log::Info("one");
    Log::Warning(Log::Format("{0} and {1}", 2, "two"));
    Log::Exception(std::runtime_error("boom"));
    ASSERT_EQ(capture->Entries().size(), 3u);
    EXPECT_EQ(capture->Entries()[1].Message, "2 and two");
    EXPECT_EQ(capture->Count(LogLevel::Exception), 1);
}

// Handlers belong to the event object they were added to. Copying an object that holds an event
// therefore does not make the copy call the original's listeners.
TEST(EventTest, CopyStartsWithoutHandlers) {
    Event<> original;
    int calls = 0;
    original.Add([&] { ++calls; });
    Event<> copy = original;
    copy.Invoke();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(copy.HasHandlers());
    original.Invoke();
    EXPECT_EQ(calls, 1);
}
