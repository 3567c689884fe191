/*
 * Drives tweens and delayed calls frame by frame and checks the values they write, when they
 * complete and how they end early. Tests make tweens with To, TweenValue or DelayedCall, adjust
 * them through the returned handle, then call Frame, which advances the clock and runs one pass of
 * the shared TweenManager. Nothing is stepped until that pass, so settings chained after creation
 * still take effect. Because the manager and the clock are global, the table tests call SetUp
 * again for each row.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/engine/tween/TweenTestSupport.h"

using namespace engine;
using namespace engine::tween;
using tweentest::Box;
using tweentest::TweenValue;

namespace {

class TweenTest : public tweentest::TweenFixture {};

// One row of the timing table; the row's mode decides whether timeScale affects the tween's clock.
struct TimingCase {
    const char* name;
    TimeMode mode;
    float timeScale;
    int frames;     // frames of 0.25 s real time
    float expected; // value of a linear 0 -> 10 tween over 1 s
    bool completed;
};

} // namespace

TEST_F(TweenTest, TimingInScaledAndUnscaledTime) {
    // Elapsed time is frames * 0.25 s, multiplied by timeScale in scaled mode: at half speed two
    // frames give 0.25 s and so 2.5, at double speed two frames give the full 1 s and so 10.
    const TimingCase cases[] = {
        {"scaled, one frame", TimeMode::Scaled, 1.0f, 1, 2.5f, false},
        {"scaled, three frames", TimeMode::Scaled, 1.0f, 3, 7.5f, false},
        {"scaled, exactly the duration", TimeMode::Scaled, 1.0f, 4, 10.0f, true},
        {"scaled at half speed", TimeMode::Scaled, 0.5f, 2, 2.5f, false},
        {"scaled while paused never moves", TimeMode::Scaled, 0.0f, 40, 0.0f, false},
        {"unscaled while paused runs on", TimeMode::Unscaled, 0.0f, 2, 5.0f, false},
        {"unscaled ignores a fast scale", TimeMode::Unscaled, 4.0f, 4, 10.0f, true},
        {"scaled at double speed", TimeMode::Scaled, 2.0f, 2, 10.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets the clock and the manager between rows. A tween left unfinished by the previous
        // row captured that row's locals by reference, so it must not be stepped again.
        SetUp();
        Time::SetTimeScale(c.timeScale);
        // Starts outside the tween's range, so the paused row's expected 0 shows that the step ran
        // and wrote the start value rather than not running at all.
        float value = -1.0f;
        int completions = 0;
        auto handle = To(0.0f, 10.0f, 1.0f, [&](float v) { value = v; })
                          .SetEase(Ease::Linear)
                          .SetUpdate(c.mode)
                          .OnComplete([&] { ++completions; });
        Frames(c.frames, 0.25);
        EXPECT_FLOAT_EQ(value, c.expected);
        EXPECT_EQ(completions, c.completed ? 1 : 0);
        EXPECT_EQ(handle.IsActive(), !c.completed);
    }
}

// Out-quad at half time is 1 - 0.5 * 0.5 = 0.75, hence 6 of 8. The three frames add up to 1.5 s,
// and the overshoot must not push the value past the end.
TEST_F(TweenTest, DefaultEaseAndUnevenFramesLandOnTheEndValue) {
    float value = 0.0f;
    auto handle = To(0.0f, 8.0f, 1.0f, [&](float v) { value = v; });
    Frame(0.5);
    EXPECT_FLOAT_EQ(value, 8.0f * 0.75f); // out-quad at half time
    Frame(0.3);
    Frame(0.7); // past the end: the end value exactly, once
    EXPECT_EQ(value, 8.0f);
    EXPECT_TRUE(handle.IsCompleted());
}

// The start value is read when the delay runs out, not at creation or during the wait. The box
// goes 1, 3, then 6, and only the 6 counts: a quarter of the way to 11 is 7.25.
TEST_F(TweenTest, StartValueIsReadWhenTheTweenStartsNotWhenMade) {
    auto box = std::make_shared<Box>();
    box->Value = 1.0f;
    auto handle = TweenValue(box, 11.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    box->Value = 3.0f; // changed after the tween was made
    Frame(0.25);
    EXPECT_EQ(box->Writes, 0) << "still waiting out its delay";
    box->Value = 6.0f; // changed during the delay
    Frame(0.5);        // 0.25 s past the delay
    EXPECT_FLOAT_EQ(box->Value, 6.0f + 5.0f * 0.25f);
    // Brings the time past the delay from 0.25 s to the full 1 s.
    Frames(3, 0.25);
    EXPECT_FLOAT_EQ(box->Value, 11.0f);
    EXPECT_FALSE(handle.IsActive());
}

TEST_F(TweenTest, ZeroDurationCompletesOnItsFirstStep) {
    float value = 0.0f;
    int completions = 0;
    To(0.0f, 4.0f, 0.0f, [&](float v) { value = v; }).OnComplete([&] { ++completions; });
    EXPECT_EQ(completions, 0) << "nothing runs before the tween step";
    // A frame with no elapsed time is enough, because a zero duration is already used up at the
    // first step.
    Frame(0.0);
    EXPECT_EQ(value, 4.0f);
    EXPECT_EQ(completions, 1);
}

namespace {
// One row of the loop table; the length of valuesPerFrame also sets how many frames are run.
struct LoopCase {
    const char* name;
    int32_t loops;
    LoopType type;
    std::vector<float> valuesPerFrame; // linear 0 -> 4 over 1 s, frames of 0.5 s
    int completionFrame;               // 0: never within the frames
};
} // namespace

TEST_F(TweenTest, LoopsRestartAndYoyo) {
    // Frames of 0.5 s land on a loop boundary every second frame. There a restart loop already
    // shows the next run's start, 0, while yoyo shows the turning point. Only the last restart run
    // stays on 4, so three runs read 2, 0, 2, 0, 2, 4.
    const LoopCase cases[] = {
        {"restart x3", 3, LoopType::Restart, {2, 0, 2, 0, 2, 4, 4}, 6},
        {"yoyo x2 ends at the start", 2, LoopType::Yoyo, {2, 4, 2, 0, 0}, 4},
        {"yoyo x3 ends at the end", 3, LoopType::Yoyo, {2, 4, 2, 0, 2, 4, 4}, 6},
        {"restart forever", Tween::InfiniteLoops, LoopType::Restart, {2, 0, 2, 0, 2, 0, 2, 0}, 0},
        {"yoyo forever", Tween::InfiniteLoops, LoopType::Yoyo, {2, 4, 2, 0, 2, 4, 2, 0}, 0},
        {"zero loops means one run", 0, LoopType::Restart, {2, 4, 4}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        float value = -1.0f;
        int completions = 0;
        int completedAt = 0;
        auto handle = To(0.0f, 4.0f, 1.0f, [&](float v) { value = v; })
                          .SetEase(Ease::Linear)
                          .SetLoops(c.loops, c.type)
                          .OnComplete([&] { ++completions; });
        for (size_t i = 0; i < c.valuesPerFrame.size(); ++i) {
            Frame(0.5);
            EXPECT_NEAR(value, c.valuesPerFrame[i], 1e-5f) << "frame " << i + 1;
            // Notes the first frame with a completion; frames are counted from 1 so that 0 can
            // mean it never completed.
            if (completions == 1 && completedAt == 0) {
                completedAt = static_cast<int>(i) + 1;
            }
        }
        EXPECT_EQ(completedAt, c.completionFrame);
        EXPECT_LE(completions, 1);
        EXPECT_EQ(handle.IsActive(), c.completionFrame == 0);
    }
}

TEST_F(TweenTest, LongFramesCarryOverIntoTheNextLoop) {
    float value = 0.0f;
    auto handle = To(0.0f, 1.0f, 1.0f, [&](float v) { value = v; })
                      .SetEase(Ease::Linear)
                      .SetLoops(Tween::InfiniteLoops, LoopType::Restart);
    Frame(2.25); // two whole loops and a quarter
    EXPECT_NEAR(value, 0.25f, 1e-5f);
    EXPECT_EQ(handle.Get()->CompletedLoops(), 2);

    // This tween is made after the 2.25 s frame, so its time starts with the next one. In 3.25 s
    // it finishes three runs and is 0.25 into the fourth, which goes from 1 back to 0, giving
    // 0.75.
    float yoyo = 0.0f;
    To(0.0f, 1.0f, 1.0f, [&](float v) { yoyo = v; })
        .SetEase(Ease::Linear)
        .SetLoops(Tween::InfiniteLoops, LoopType::Yoyo);
    Frame(3.25); // a quarter into the fourth run, which runs backwards
    EXPECT_NEAR(yoyo, 0.75f, 1e-5f);

    // Counts callback calls: however many loops a frame spans, the setter runs once with the final
    // value.
    int steps = 0;
    To(0.0f, 1.0f, 1e-6f, [&](float) { ++steps; }).SetLoops(Tween::InfiniteLoops, LoopType::Restart);
    Frame(1000.0); // a billion loops in one step cost one step
    EXPECT_EQ(steps, 1);
}

// A plain kill leaves the value at the half-way 5 and skips OnComplete, but Ended still fires, and
// just once for two kills. Ended therefore reports any end seen here, OnComplete only a finished
// run.
TEST_F(TweenTest, KillStopsWhereItStandsWithoutCompleting) {
    auto box = std::make_shared<Box>();
    int completions = 0;
    int ended = 0;
    auto handle = TweenValue(box, 10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    // Ended is reached through the tween itself, so the subscription has to be made while the
    // handle still refers to a live tween.
    handle.Get()->Ended.Add([&] { ++ended; });
    Frame(0.5);
    handle.Kill();
    handle.Kill(); // twice is harmless
    Frames(4, 0.5);
    EXPECT_FLOAT_EQ(box->Value, 5.0f);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(handle.IsActive());
    EXPECT_FALSE(handle.IsCompleted());
    EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0);
    // Settings on an ended handle do nothing.
    handle.SetLoops(3).OnComplete([&] { ++completions; });
    Frame(1.0);
    EXPECT_EQ(completions, 0);
}

// Kill(true) does the whole job without a frame: it ignores the 5 s delay still pending, writes
// the end value and runs OnComplete.
TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndCallsBack) {
    auto box = std::make_shared<Box>();
    box->Value = 2.0f;
    int completions = 0;
    auto handle = TweenValue(box, 10.0f, 1.0f).SetDelay(5.0f).OnComplete([&] { ++completions; });
    handle.Kill(true); // before it even started: reads the start, lands on the end
    EXPECT_EQ(box->Value, 10.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(handle.IsCompleted());
}

// Two tweens share target a, and the second is still in its delay after 0.25 s. KillTarget counts
// and ends both, so it returns 2, then 0 when called again. The box stays at the 2.5 the first one
// wrote, while b's tween runs to its end.
TEST_F(TweenTest, KillTargetEndsOnlyThatTargetsTweens) {
    auto a = std::make_shared<Box>();
    auto b = std::make_shared<Box>();
    int completions = 0;
    TweenValue(a, 10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    TweenValue(a, 20.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    auto other = TweenValue(b, 10.0f, 1.0f).SetEase(Ease::Linear);
    Frame(0.25);
    EXPECT_TRUE(TweenManager::Instance().IsTweening(a.get()));
    EXPECT_EQ(KillTarget(a.get()), 2);
    EXPECT_EQ(KillTarget(a.get()), 0);
    EXPECT_FALSE(TweenManager::Instance().IsTweening(a.get()));
    Frames(4, 0.25);
    EXPECT_FLOAT_EQ(a->Value, 2.5f);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(b->Value, 10.0f);
    EXPECT_TRUE(other.IsCompleted());
}

TEST_F(TweenTest, KillFromInsideItsOwnUpdateStopsAtOnce) {
    int steps = 0;
    int completions = 0;
    // Declared before the tween is made so that the callback can capture it by reference. The
    // assignment is done before the first step, since To does not run the callback itself.
    TweenHandle handle;
    handle = To(0.0f, 1.0f, 1.0f, [&](float) {
                 if (++steps == 2) {
                     handle.Kill();
                 }
             }).OnComplete([&] { ++completions; });
    // Ten frames cover 2.5 s, well past the 1 s duration, so a tween that survived the kill would
    // show up as more steps and a completion.
    Frames(10, 0.25);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(completions, 0);
}

// Tweens step in the order they were made, so on a shared property the later write stands. The
// later one reads its start after the first has written 25 and ends the frame at 25 - 14.5 = 10.5.
TEST_F(TweenTest, LaterTweenOnTheSamePropertyWins) {
    auto box = std::make_shared<Box>();
    TweenValue(box, 100.0f, 2.0f).SetEase(Ease::Linear);
    auto later = TweenValue(box, -4.0f, 1.0f).SetEase(Ease::Linear);
    Frame(0.5);
    // The first wrote 25 earlier in the pass; the later one started from that and overwrote it.
    EXPECT_FLOAT_EQ(box->Value, 25.0f + (-4.0f - 25.0f) * 0.5f);
    Frame(0.5);
    EXPECT_FLOAT_EQ(box->Value, -4.0f);
    EXPECT_TRUE(later.IsCompleted());
    Frame(0.5); // only the first is left; it carries on from its own start
    EXPECT_FLOAT_EQ(box->Value, 75.0f);
}

// The first tween's completion makes a second one in the middle of a pass. It must not be stepped
// in that same pass, or it would consume a frame that elapsed before it existed.
TEST_F(TweenTest, TweensMadeDuringThePassWaitForTheNextPass) {
    std::vector<std::string> order;
    To(0.0f, 1.0f, 0.5f, [&](float) { order.push_back("first step"); }).OnComplete([&] {
        order.push_back("first done");
        To(0.0f, 1.0f, 1.0f, [&](float) { order.push_back("second step"); });
    });
    Frame(0.5);
    EXPECT_EQ(order, (std::vector<std::string>{"first step", "first done"}));
    Frame(0.25);
    EXPECT_EQ(order.back(), "second step");
}

// Here the next pass finds the target gone and ends the tween. That counts as ended, so Ended
// fires, but not as completed.
TEST_F(TweenTest, DeadTargetKillsTheTweenWithoutTouchingIt) {
    auto box = std::make_shared<Box>();
    int completions = 0;
    int ended = 0;
    auto handle = TweenValue(box, 10.0f, 1.0f).OnComplete([&] { ++completions; });
    handle.Get()->Ended.Add([&] { ++ended; });
    Frame(0.25);
    box.reset(); // the target goes away; the tween must never write to it again
    Frame(0.25);
    EXPECT_FALSE(handle.IsActive());
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(ended, 1);
    handle.Kill(true); // asking to complete afterwards does nothing
    EXPECT_EQ(completions, 0);
}

// No frame runs between losing the target and the kill, so Kill(true) has to check that the target
// is alive by itself before it reads or writes a value.
TEST_F(TweenTest, KillWithCompleteOnADeadTargetDoesNotTouchIt) {
    auto box = std::make_shared<Box>();
    int completions = 0;
    auto handle = TweenValue(box, 10.0f, 1.0f).OnComplete([&] { ++completions; });
    box.reset();
    handle.Kill(true);
    EXPECT_FALSE(handle.IsActive());
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, DelayedCallTiming) {
    struct Case {
        const char* name;
        TimeMode mode;
        float timeScale;
        int firesAtFrame; // frames of 0.5 s real time; 0 = never in 12 frames
    };
    // The call is due after 3 s on the chosen clock: six frames of 0.5 s at normal speed, twelve
    // at half speed where each frame adds 0.25 s.
    const Case cases[] = {
        {"scaled 3 s", TimeMode::Scaled, 1.0f, 6},
        {"scaled, paused: never", TimeMode::Scaled, 0.0f, 0},
        {"unscaled 3 s while paused", TimeMode::Unscaled, 0.0f, 6},
        {"scaled at half speed", TimeMode::Scaled, 0.5f, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Time::SetTimeScale(c.timeScale);
        int firedAt = 0;
        // Declared outside the loop because the callback captures it by reference and reads the
        // current frame number when it fires.
        int frame = 0;
        DelayedCall(3.0f, [&] { firedAt = frame; }).SetUpdate(c.mode);
        for (frame = 1; frame <= 12; ++frame) {
            Frame(0.5);
        }
        EXPECT_EQ(firedAt, c.firesAtFrame);
    }
}

TEST_F(TweenTest, KilledDelayedCallNeverRuns) {
    // A pending hide timer replaced by a new one: only the new one's action runs.
    int firstRuns = 0;
    int secondRuns = 0;
    auto timer = DelayedCall(3.0f, [&] { ++firstRuns; }).SetUpdate(TimeMode::Unscaled);
    Frames(4, 0.5);
    timer.Kill();
    timer = DelayedCall(3.0f, [&] { ++secondRuns; }).SetUpdate(TimeMode::Unscaled);
    // These 2.5 s pass the moment the killed timer was due, 1 s from here, yet fall short of the
    // new timer's 3 s, which the next frame completes.
    Frames(5, 0.5);
    EXPECT_EQ(secondRuns, 0);
    Frame(0.5);
    EXPECT_EQ(firstRuns, 0);
    EXPECT_EQ(secondRuns, 1);
}

// A tween belongs to the scene handle that is current when it is made. Unloading scene 7 ends the
// tween made under 7 after its one step, while the one made under 0 takes its second.
TEST_F(TweenTest, SceneUnloadKillsTheScenesTweensOnly) {
    int sceneSteps = 0;
    int keptSteps = 0;
    FrameSystems::SetCurrentSceneHandle(0);
    To(0.0f, 1.0f, 10.0f, [&](float) { ++keptSteps; });
    FrameSystems::SetCurrentSceneHandle(7);
    auto owned = To(0.0f, 1.0f, 10.0f, [&](float) { ++sceneSteps; });
    Frame(0.1);
    TweenManager::Instance().OnSceneUnloading(7);
    Frame(0.1);
    EXPECT_FALSE(owned.IsActive());
    EXPECT_EQ(sceneSteps, 1);
    EXPECT_EQ(keptSteps, 2);
}

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndOthersRunOn) {
    ScopedLogCapture capture;
    int otherSteps = 0;
    // Made before the counting tween, so it throws earlier in the same pass. The pass has to catch
    // that and go on for otherSteps to reach 2.
    auto bad = To(0.0f, 1.0f, 1.0f, [](float) { throw std::runtime_error("bad step"); });
    To(0.0f, 1.0f, 1.0f, [&](float) { ++otherSteps; });
    Frame(0.25);
    Frame(0.25);
    EXPECT_FALSE(bad.IsActive());
    EXPECT_EQ(otherSteps, 2);
    EXPECT_TRUE(capture->Contains(LogLevel::Exception, "bad step"));

    // Whatever is thrown, from a step or a completion, the next passes still run.
    auto odd = To(0.0f, 1.0f, 1.0f, [](float) { throw 42; });
    // Zero duration brings the completion in the first step, so this throw comes from OnComplete
    // instead of the setter.
    auto late = To(0.0f, 1.0f, 0.0f, [](float) {}).OnComplete([] { throw 7; });
    Frame(0.25);
    EXPECT_FALSE(odd.IsActive());
    EXPECT_FALSE(late.IsActive());
    Frame(0.25);
    EXPECT_EQ(otherSteps, 4);
    // Throws that are not std::exception carry no message and are logged as Error: the 42 and the
    // 7 make two. The runtime_error above was logged as Exception.
    EXPECT_EQ(capture->Count(LogLevel::Error), 2);
}

// The other tests call the manager's step directly and would pass even if the frame loop did not
// know it. The check compares addresses, so it has to be this very instance.
TEST_F(TweenTest, RegisteredWithTheFrameLoop) {
    const auto& systems = FrameSystems::All();
    EXPECT_NE(std::find(systems.begin(), systems.end(), &TweenManager::Instance()), systems.end());
}
