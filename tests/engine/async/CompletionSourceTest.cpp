/*
 * Checks a one-shot source that tasks can await: completing it with a result, an error or a
 * cancellation runs the waiting coroutines on the completer's own stack, before that call returns.
 * The coroutines write what they saw into a trace or a flag, so a test can assert right after the
 * completing call without running a frame. The first test also checks that no wait stays behind in
 * the scheduler.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/CompletionSource.h"
#include "engine/async/Task.h"
#include "tests/engine/async/AsyncTestSupport.h"

using namespace engine;
using namespace engine::async;

namespace {

// Turns each way the await can end into one line of text, so the three kinds of completion can be
// compared as strings. The source and the trace are held by pointer and must outlive the
// coroutine.
Task<void> Record(CompletionSource<std::string>* source, std::vector<std::string>* trace, std::string name) {
    try {
        std::string value = co_await *source;
        trace->push_back(name + " got " + value);
    } catch (const OperationCanceledException&) {
        trace->push_back(name + " canceled");
    } catch (const std::exception& error) {
        trace->push_back(name + " failed " + error.what());
    }
}

} // namespace

TEST_F(AsyncTest, CompletionSourceResumesItsAwaitersInsideTheCompletingCall) {
    struct Case {
        const char* name;
        void (*complete)(CompletionSource<std::string>&);
        const char* outcome;
    };
    const Case cases[] = {
        {"result", [](CompletionSource<std::string>& s) { EXPECT_TRUE(s.SetResult("done")); }, "got done"},
        {"error",
         [](CompletionSource<std::string>& s) {
             EXPECT_TRUE(s.SetException(std::make_exception_ptr(std::runtime_error("load failed"))));
         },
         "failed load failed"},
        {"canceled", [](CompletionSource<std::string>& s) { EXPECT_TRUE(s.SetCanceled()); }, "canceled"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CompletionSource<std::string> source;
        std::vector<std::string> trace;
        Task<void> first = Record(&source, &trace, "a");
        Task<void> second = Record(&source, &trace, "b");
        // With no completion yet, frames alone must not wake either awaiter.
        Frames(2);
        EXPECT_TRUE(trace.empty());
        c.complete(source);
        const std::string outcome = c.outcome;
        EXPECT_EQ(trace, (std::vector<std::string>{"a " + outcome, "b " + outcome}));
        // Later completions are ignored; a late awaiter continues at once with the same outcome.
        EXPECT_FALSE(source.SetResult("again"));
        Task<void> late = Record(&source, &trace, "c");
        EXPECT_EQ(trace.back(), "c " + outcome);
        EXPECT_EQ(Scheduler().WaitingCount(), 0u);
    }
}

namespace {

// The inner task is taken by value, so the coroutine's own frame keeps it while it waits: 21 comes
// in, 42 goes out.
Task<int> Twice(Task<int> inner) {
    co_return 2 * co_await std::move(inner);
}

} // namespace

TEST_F(AsyncTest, CompletionSourceTaskAndVoidSource) {
    CompletionSource<int> number;
    Task<int> doubled = Twice(number.Task());
    EXPECT_FALSE(doubled.IsCompleted());
    number.SetResult(21);
    EXPECT_EQ(doubled.Result(), 42);

    CompletionSource<void> signal;
    Task<void> waiting = signal.Task();
    EXPECT_FALSE(waiting.IsCompleted());
    EXPECT_TRUE(signal.SetResult());
    EXPECT_EQ(waiting.Status(), TaskStatus::Succeeded);
}

namespace {

// Gets the address of the test's holder, not the pointer in it, so the reset frees the source and
// also leaves the test's holder null.
Task<void> AwaitThenDestroySource(std::unique_ptr<CompletionSource<void>>* holder, bool* resumed) {
    co_await **holder;
    holder->reset(); // the completing call is still on the stack
    *resumed = true;
}

} // namespace

TEST_F(AsyncTest, AwaiterMayDestroyTheSourceThatResumedIt) {
    auto holder = std::make_unique<CompletionSource<void>>();
    bool resumed = false;
    Task<void> task = AwaitThenDestroySource(&holder, &resumed);
    holder->SetResult();
    EXPECT_TRUE(resumed);
    EXPECT_EQ(holder, nullptr);
}
