/*
 * Pins down how a coroutine task runs: it starts inside the call, goes on until its first
 * unfinished wait, and on completion resumes the task awaiting it within the same pass. Small
 * coroutines end with a value, an error or a cancellation, and the tests start them, step frames,
 * and read status, result, trace or log. The later tests drop or forget tasks that may still be
 * waiting: such a task runs on, frees its own frame, and logs an error nobody observed, but not a
 * cancellation.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/Awaitables.h"
#include "engine/async/Task.h"
#include "tests/engine/async/AsyncTestSupport.h"

using namespace engine;
using namespace engine::async;

namespace {

Task<int> AddAfterFrame(std::vector<std::string>* trace, int a, int b) {
    trace->push_back("before wait");
    co_await Yield();
    trace->push_back("after wait");
    co_return a + b;
}

Task<int> Immediate(int value) {
    co_return value;
}

Task<void> Throws(bool beforeFirstWait) {
    if (!beforeFirstWait) {
        co_await Yield();
    }
    throw std::runtime_error("boom");
}

Task<void> AwaitBoth(std::vector<std::string>* trace, std::string* caught) {
    int now = co_await Immediate(2); // finished already: continues without waiting
    trace->push_back("immediate " + std::to_string(now));
    int later = co_await AddAfterFrame(trace, 3, 4);
    trace->push_back("later " + std::to_string(later));
    try {
        co_await Throws(false);
    } catch (const std::runtime_error& error) {
        *caught = error.what();
    }
}

} // namespace

TEST_F(AsyncTest, TaskStartsEagerlyAndResumesItsAwaiter) {
    std::vector<std::string> trace;
    std::string caught;
    Frame();
    Task<void> task = AwaitBoth(&trace, &caught);
    // Ran up to its first real wait inside the call, awaiting the finished task on the way.
    EXPECT_EQ(trace, (std::vector<std::string>{"immediate 2", "before wait"}));
    EXPECT_EQ(task.Status(), TaskStatus::Pending);

    Frame();
    // One pass carried both tasks: the inner one returned 3 + 4, its awaiter resumed at once and
    // ran on into the next wait, whose error is due a frame later.
    EXPECT_EQ(trace, (std::vector<std::string>{"immediate 2", "before wait", "after wait", "later 7"}));
    EXPECT_TRUE(caught.empty());
    Frame();
    EXPECT_EQ(caught, "boom");
    EXPECT_EQ(task.Status(), TaskStatus::Succeeded);
    EXPECT_EQ(_log->Entries().size(), 0u);
}

TEST_F(AsyncTest, TaskResultAndStatus) {
    std::vector<std::string> trace;
    Task<int> sum = AddAfterFrame(&trace, 1, 2);
    EXPECT_FALSE(sum.IsCompleted());
    EXPECT_THROW((void)sum.Result(), std::logic_error);
    Frame();
    EXPECT_EQ(sum.Result(), 3);

    Task<void> failed = Throws(true);
    EXPECT_EQ(failed.Status(), TaskStatus::Faulted);
    EXPECT_THROW(failed.Result(), std::runtime_error);
    EXPECT_EQ(CompletedTask().Status(), TaskStatus::Succeeded);
}

namespace {

// Has no exit of its own: the exception from a cancelled token is what ends it.
Task<void> Loop(int* steps, CancellationToken token) {
    for (;;) {
        co_await Yield(token);
        ++*steps;
    }
}

Task<void> AwaitStored(Task<void>* stored, bool* resumed) {
    co_await *stored;
    *resumed = true;
}

} // namespace

// Frames are freed exactly once whichever way a task ends; the sanitizer build checks both
// leaks and double frees here.
TEST_F(AsyncTest, DroppedTasksRunOnAndFreeThemselves) {
    int steps = 0;
    CancellationTokenSource source;
    Loop(&steps, source.Token()).Forget();
    Frames(3);
    EXPECT_EQ(steps, 3);
    source.Cancel();
    // The cancellation is delivered by the next pass, so a frame is needed before the wait is
    // gone.
    Frame();
    EXPECT_EQ(Scheduler().WaitingCount(), 0u);
    EXPECT_EQ(_log->Entries().size(), 0u);

    // The owner drops a task while another task awaits it.
    CancellationTokenSource second;
    auto inner = std::make_unique<Task<void>>(Loop(&steps, second.Token()));
    bool resumed = false;
    Task<void> outer = AwaitStored(inner.get(), &resumed);
    // Destroys the object the stored pointer refers to; the outer coroutine has already suspended
    // and must not read it again. The inner frame lives on, since its end still has to resume the
    // outer one.
    inner.reset();
    second.Cancel();
    Frame();
    EXPECT_FALSE(resumed);
    EXPECT_EQ(outer.Status(), TaskStatus::Canceled);
}

namespace {

Task<void> ForgottenLoop(CancellationToken token) {
    // One wait of a second, longer than the frames the test steps through.
    co_await Delay(1.0, token);
}
// The message is taken by value so that the frame keeps its own copy across the wait.
Task<void> FailsLater(std::string message) {
    co_await Yield();
    throw std::runtime_error(message);
}
Task<void> FailsAtOnce() {
    throw std::runtime_error("at once");
    // Not reached, but it makes the function a coroutine: the error lands in the task instead of
    // leaving the call.
    co_return;
}
Task<void> CancelledByItself() {
    throw OperationCanceledException();
    // Needed here too, to make this a coroutine.
    co_return;
}
Task<void> AwaitsFailure() {
    try {
        co_await FailsLater("handled");
    } catch (const std::exception&) {
    }
}

} // namespace

TEST_F(AsyncTest, FireAndForgetLogsOnlyUnobservedErrors) {
    struct Case {
        const char* name;
        Task<void> (*start)(CancellationTokenSource&);
        bool logged;
    };
    const Case cases[] = {
        {"cancelled while waiting",
         [](CancellationTokenSource& s) {
             auto task = ForgottenLoop(s.Token());
             s.Cancel();
             return task;
         },
         false},
        {"cancelled before it waits",
         [](CancellationTokenSource& s) {
             s.Cancel();
             return ForgottenLoop(s.Token());
         },
         false},
        {"throws its own cancellation", [](CancellationTokenSource&) { return CancelledByItself(); }, false},
        {"fails after a frame", [](CancellationTokenSource&) { return FailsLater("later"); }, true},
        {"fails before its first wait", [](CancellationTokenSource&) { return FailsAtOnce(); }, true},
        {"awaits and handles a failure", [](CancellationTokenSource&) { return AwaitsFailure(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        _log->Clear();
        CancellationTokenSource source;
        // Some tasks have already failed when Forget is called; their error must still be logged.
        c.start(source).Forget();
        Frames(2);
        EXPECT_EQ(_log->Count(LogLevel::Error), c.logged ? 1 : 0);
        if (c.logged) {
            EXPECT_TRUE(_log->Contains(LogLevel::Error, "Unobserved task exception"));
        }
    }
    // A failed task dropped without Forget is reported the same way.
    _log->Clear();
    { auto dropped = FailsLater("dropped"); }
    // The handle is gone before the wait ends; this frame throws the error, with nobody left to
    // observe it.
    Frame();
    EXPECT_TRUE(_log->Contains(LogLevel::Error, "Unobserved task exception: dropped"));
}
