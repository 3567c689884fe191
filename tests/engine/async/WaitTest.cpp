/*
 * Checks when the four kinds of wait (yield, delay, condition, completion source) resume, and what
 * ends them early. A yield, delay or condition is looked at in the scheduler's async pass, and not
 * before the frame after the one that started it. A token is noticed in such a pass, or at once if
 * it was cancelled beforehand, while an unloading scene cancels its waits inside the unload call.
 * The coroutines report through a Probe or an Owner held by the test, which must still exist
 * whenever they resume.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/async/Awaitables.h"
#include "engine/async/CompletionSource.h"
#include "engine/async/Task.h"
#include "tests/engine/async/AsyncTestSupport.h"

using namespace engine;
using namespace engine::async;

namespace {

struct Probe {
    int Tests = 0;
    std::vector<int64_t> TestedInFrames;
    bool Met = false;
    bool Done = false;
    // Stays -1 until the wait is over; the delay table uses that as an expected value.
    int64_t DoneFrame = -1;
    bool Canceled = false;
};

// Notes the frame of each test, so one made too early or twice in a frame shows up.
bool TestProbe(Probe* probe) {
    ++probe->Tests;
    probe->TestedInFrames.push_back(Time::FrameCount());
    return probe->Met;
}

// Catches the cancellation, so a cancelled wait shows in the flags and not in the task's status.
Task<void> WaitForProbe(Probe* probe, CancellationToken token) {
    try {
        co_await WaitUntil([probe] { return TestProbe(probe); }, token);
        probe->Done = true;
        probe->DoneFrame = Time::FrameCount();
    } catch (const OperationCanceledException&) {
        probe->Canceled = true;
    }
}

// Yields once, then starts a wait from inside the async pass.
Task<void> WaitAfterYield(Probe* probe) {
    co_await Yield();
    co_await WaitForProbe(probe, {});
}

} // namespace

TEST_F(AsyncTest, WaitUntilIsFirstTestedInTheNextFramesPass) {
    Probe probe;
    probe.Met = true; // already true: still not tested inside the call, nor in this frame's pass
    Frame();
    Task<void> task = WaitForProbe(&probe, {});
    EXPECT_EQ(probe.Tests, 0);
    Scheduler().OnAsyncPass(); // the pass of the frame that started the wait
    EXPECT_EQ(probe.Tests, 0);
    Frame();
    EXPECT_EQ(probe.TestedInFrames, (std::vector<int64_t>{2}));
    EXPECT_TRUE(probe.Done);
}

TEST_F(AsyncTest, WaitUntilStartedInsideThePassWaitsForTheNextFrame) {
    Probe probe;
    probe.Met = true;
    Frame();
    Task<void> task = WaitAfterYield(&probe);
    Frame(); // resumes the yield; the wait starts inside this pass
    // The wait began during the pass of frame 2; testing it in that same pass would have made the
    // count 1 here.
    EXPECT_EQ(probe.Tests, 0);
    Frame();
    EXPECT_EQ(probe.TestedInFrames, (std::vector<int64_t>{3}));
}

TEST_F(AsyncTest, WaitUntilTestsOncePerFrameUntilMet) {
    Probe probe;
    Task<void> task = WaitForProbe(&probe, {});
    Frames(3);
    EXPECT_EQ(probe.Tests, 3);
    probe.Met = true;
    Frame();
    EXPECT_TRUE(probe.Done);
    Frames(2);
    // Three unmet tests and the one that succeeded; the two frames after it add none.
    EXPECT_EQ(probe.Tests, 4);
}

namespace {

Task<void> ThrowingCondition(bool* failed) {
    try {
        // Thrown while the scheduler tests the condition, the error must come out of this await
        // and not out of the frame.
        co_await WaitUntil([]() -> bool { throw std::runtime_error("bad condition"); });
    } catch (const std::runtime_error&) {
        *failed = true;
    }
}

} // namespace

TEST_F(AsyncTest, WaitUntilEndsWithTheConditionsError) {
    bool failed = false;
    Task<void> task = ThrowingCondition(&failed);
    Frame();
    EXPECT_TRUE(failed);
}

namespace {

enum class DelayKind { Scaled, Unscaled };

Task<void> WaitDelay(DelayKind kind, double seconds, Probe* probe) {
    if (kind == DelayKind::Scaled) {
        co_await Delay(seconds);
    } else {
        co_await DelayUnscaled(seconds);
    }
    probe->Done = true;
    probe->DoneFrame = Time::FrameCount();
}

} // namespace

TEST_F(AsyncTest, DelaysCountTheirOwnClock) {
    struct Case {
        const char* name;
        DelayKind kind;
        double seconds;
        float timeScale;
        int64_t doneFrame; // -1: still waiting after 100 frames
    };
    // Started in frame 1, stepping 0.1 s per frame; counting starts with frame 2.
    const Case cases[] = {
        {"scaled", DelayKind::Scaled, 0.5, 1.0f, 6},
        {"scaled at half speed", DelayKind::Scaled, 0.5, 0.5f, 11},
        {"scaled while paused", DelayKind::Scaled, 0.5, 0.0f, -1},
        {"unscaled while paused", DelayKind::Unscaled, 0.5, 0.0f, 6},
        {"zero seconds", DelayKind::Scaled, 0.0, 0.0f, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected frames are absolute, so each case has to count from 0 again.
        Time::Reset();
        const int64_t scene = NewScene();
        Time::SetTimeScale(c.timeScale);
        Frame();
        Probe probe;
        Task<void> task = WaitDelay(c.kind, c.seconds, &probe);
        // Gives frame 1 a pass with the wait in it, which must not count towards the delay.
        Scheduler().OnAsyncPass();
        for (int i = 0; i < 100 && !probe.Done; ++i) {
            Frame();
        }
        // At full speed 0.5 s needs five steps of 0.1 s, so frame 1 + 5 = 6; at half speed ten
        // steps of 0.05 s give 11. A paused clock adds nothing, yet zero seconds still end in
        // frame 2.
        EXPECT_EQ(probe.DoneFrame, c.doneFrame);
        Scheduler().OnSceneUnloading(scene); // ends the paused one
    }
}

namespace {

enum class WaitShape { Yield, Delay, WaitUntil, CompletionSource };

// One body for the four shapes, so the same checks apply to each. The frame is noted whether the
// wait ended or was cancelled.
Task<void> WaitShaped(WaitShape shape, CancellationToken token, CompletionSource<int>* source, Probe* probe) {
    try {
        switch (shape) {
        case WaitShape::Yield:
            co_await Yield(token);
            break;
        case WaitShape::Delay:
            co_await Delay(10.0, token);
            break;
        case WaitShape::WaitUntil:
            co_await WaitUntil([] { return false; }, token);
            break;
        case WaitShape::CompletionSource:
            co_await source->Wait(token);
            break;
        }
        probe->Done = true;
    } catch (const OperationCanceledException&) {
        probe->Canceled = true;
    }
    probe->DoneFrame = Time::FrameCount();
}

} // namespace

TEST_F(AsyncTest, CancelledTokenEndsAWaitAtOnceOrAtTheNextPass) {
    const WaitShape shapes[] = {WaitShape::Yield, WaitShape::Delay, WaitShape::WaitUntil,
                                WaitShape::CompletionSource};
    for (WaitShape shape : shapes) {
        SCOPED_TRACE(static_cast<int>(shape));
        CompletionSource<int> source;
        {
            // Already cancelled: fails inside the call.
            CancellationTokenSource cancelled;
            cancelled.Cancel();
            Probe probe;
            Task<void> task = WaitShaped(shape, cancelled.Token(), &source, &probe);
            EXPECT_TRUE(probe.Canceled);
        }
        {
            // Cancelled while waiting: fails in the next pass, not inside Cancel.
            CancellationTokenSource later;
            Probe probe;
            Frame();
            Task<void> task = WaitShaped(shape, later.Token(), &source, &probe);
            later.Cancel();
            EXPECT_FALSE(probe.Canceled);
            Scheduler().OnAsyncPass(); // same frame: the wait is not looked at yet
            EXPECT_FALSE(probe.Canceled);
            Frame();
            EXPECT_TRUE(probe.Canceled);
            EXPECT_FALSE(probe.Done);
        }
        source.SetResult(1); // nobody waits any more
        EXPECT_EQ(Scheduler().WaitingCount(), 0u);
    }
}

namespace {

// Touches its owner after every wait: must never run once the owner's scene is gone.
struct Owner {
    int Resumes = 0;
    bool SawCancel = false;
    bool SecondWaitFailedAtOnce = false;
};

Task<void> OwnedWork(Owner* owner, WaitShape shape, CompletionSource<int>* source) {
    try {
        switch (shape) {
        case WaitShape::Yield:
            // No way out but an exception, so the case cannot fall through into the next.
            for (;;) {
                co_await Yield();
                ++owner->Resumes;
            }
        case WaitShape::Delay:
            co_await Delay(100.0);
            break;
        case WaitShape::WaitUntil:
            // Not met, as Resumes does not go below 0, but each test reads the owner: one made
            // after the owner is freed would show under the sanitizer.
            co_await WaitUntil([owner] { return owner->Resumes < 0; });
            break;
        case WaitShape::CompletionSource:
            co_await *source;
            break;
        }
        ++owner->Resumes;
    } catch (const OperationCanceledException&) {
        owner->SawCancel = true; // the owner is still alive here
    }
    // Having swallowed the cancellation, the coroutine tries to wait again; in an unloading scene
    // this wait has to fail at once, or it would resume after the owner is gone.
    try {
        co_await Yield();
        ++owner->Resumes;
    } catch (const OperationCanceledException&) {
        owner->SecondWaitFailedAtOnce = true;
    }
}

} // namespace

TEST_F(AsyncTest, SceneUnloadCancelsItsTasksBeforeTeardown) {
    const WaitShape shapes[] = {WaitShape::Yield, WaitShape::Delay, WaitShape::WaitUntil,
                                WaitShape::CompletionSource};
    for (WaitShape shape : shapes) {
        SCOPED_TRACE(static_cast<int>(shape));
        CompletionSource<int> source;
        auto owner = std::make_unique<Owner>();

        const int64_t scene = NewScene();
        OwnedWork(owner.get(), shape, &source).Forget();
        // Work of another scene is left alone.
        Probe other;
        // A wait belongs to the scene that is current when it starts, so the handle is switched
        // before the survivor begins.
        FrameSystems::SetCurrentSceneHandle(Scene());
        Task<void> survivor = WaitForProbe(&other, {});

        Frames(2);
        // Both waits of the task end within this call: the flags are checked without a frame in
        // between.
        Scheduler().OnSceneUnloading(scene);
        EXPECT_TRUE(owner->SawCancel);
        EXPECT_TRUE(owner->SecondWaitFailedAtOnce);
        owner.reset(); // the scene's objects are freed
        Frames(3);     // under the sanitizer build, a late resume would be a use after free
        source.SetResult(1);
        // Two frames before the unload and three after it, with one test in each.
        EXPECT_EQ(other.Tests, 2 + 3);
        EXPECT_FALSE(other.Canceled);
        other.Met = true;
        Frame();
        EXPECT_TRUE(other.Done);
    }
    // Cancelled by the unloading, the forgotten tasks count as no error.
    EXPECT_EQ(_log->Entries().size(), 0u);
}

namespace {

Task<int> Persistent(CompletionSource<int>* source) {
    co_return co_await *source;
}

Task<void> AwaitPersistent(Task<int>* other, Owner* owner) {
    try {
        owner->Resumes = co_await *other;
    } catch (const OperationCanceledException&) {
        owner->SawCancel = true;
    }
}

} // namespace

TEST_F(AsyncTest, TaskAwaitingAnotherScenesTaskEndsWithItsOwnScene) {
    CompletionSource<int> source;
    FrameSystems::SetCurrentSceneHandle(0); // made before any scene, never cancelled by one
    Task<int> persistent = Persistent(&source);

    const int64_t unloaded = NewScene();
    auto gone = std::make_unique<Owner>();
    AwaitPersistent(&persistent, gone.get()).Forget();
    // Ends the awaiting task and leaves the awaited one pending. The awaiter must also be taken
    // off it, or the later result would resume a coroutine that has ended.
    Scheduler().OnSceneUnloading(unloaded);
    EXPECT_TRUE(gone->SawCancel);
    gone.reset(); // a late resume would write into freed memory
    EXPECT_EQ(persistent.Status(), TaskStatus::Pending);

    // A task of a scene that stays hears the result.
    NewScene();
    Owner staying;
    AwaitPersistent(&persistent, &staying).Forget();
    source.SetResult(8);
    // No frame in between: the source resumes the persistent task, whose end resumes the awaiter,
    // still inside SetResult.
    EXPECT_EQ(staying.Resumes, 8);
    EXPECT_EQ(persistent.Result(), 8);
}
