/*
 * Runs tweens on real transforms through the frame loop and checks when they move, end and release
 * the coroutines awaiting them. Tests start a tween, step time with Frames and read either the
 * transform or a journal in which a coroutine notes the frame it resumed in. Those frame numbers
 * are absolute, so they depend on the fixture resetting the frame loop, along with the tween
 * manager, before each test.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/async/Task.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/TargetTweens.h"
#include "engine/tween/TweenAwait.h"

using namespace engine;
using namespace engine::tween;
using engine::async::Task;
using engine::async::TaskStatus;

namespace {

// Tweens driven by the real frame loop, on real transforms.
class EngineTweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        FrameLoop::Reset();
        TweenManager::Instance().Reset();
    }
    void TearDown() override {
        FrameLoop::Reset();
        TweenManager::Instance().Reset();
    }
    // The default step of 0.25 is exact in binary, so four frames add up to exactly one second and
    // a one-second tween ends in the fourth.
    static void Frames(int count, double step = 0.25) {
        for (int i = 0; i < count; ++i) {
            FrameLoop::RunFrame(step);
        }
    }
};

// The scripted flight: fly, then note the frame in which the flight was seen to end.
Task<void> Fly(Ref<Transform> rig, Vector3 target, float duration, std::vector<std::string>* journal) {
    co_await Move(rig, target, duration).SetEase(Ease::InOutQuad);
    journal->push_back("arrived in frame " + std::to_string(Time::FrameCount()));
}

// The handle is taken by value because the coroutine lives on after the call returns. The journal
// is only a pointer, so the caller's vector must outlive the coroutine.
Task<void> AwaitHandle(TweenHandle handle, std::vector<std::string>* journal) {
    co_await handle;
    journal->push_back("resumed in frame " + std::to_string(Time::FrameCount()));
}

} // namespace

TEST_F(EngineTweenTest, WorldAndLocalPositionAndScaleOfATransform) {
    GameObject& parent = GameObject::Create("parent");
    parent.transform().SetPosition({10.0f, 0.0f, 0.0f});
    GameObject& child = GameObject::Create("child");
    // With false the child keeps its local position of zero, which puts it at world x 10 under the
    // parent.
    child.transform().SetParent(&parent.transform(), false);
    Ref<Transform> ref(child.transform());

    Move(ref, Vector3(12.0f, 4.0f, 0.0f), 1.0f).SetEase(Ease::Linear);
    Scale(ref, Vector3(3.0f), 1.0f).SetEase(Ease::Linear);
    // Half of the second has passed: world x is midway from 10 to 12, local y from 0 to 4, and
    // scale from 1 to 3.
    Frames(2);
    EXPECT_NEAR(child.transform().Position().x, 11.0f, 1e-5f);
    EXPECT_NEAR(child.transform().LocalPosition().y, 2.0f, 1e-5f);
    EXPECT_NEAR(child.transform().LocalScale().z, 2.0f, 1e-5f);
    Frames(2);
    EXPECT_NEAR(child.transform().Position().x, 12.0f, 1e-5f);
    // The target was given in world space, so the local value is 12 less the parent's 10.
    EXPECT_NEAR(child.transform().LocalPosition().x, 2.0f, 1e-5f);
    EXPECT_EQ(child.transform().LocalScale(), Vector3(3.0f));

    MoveLocal(ref, Vector3(0.0f), 0.5f);
    Frames(2);
    EXPECT_EQ(child.transform().LocalPosition(), Vector3(0.0f));
    EXPECT_NEAR(child.transform().Position().x, 10.0f, 1e-5f);
}

TEST_F(EngineTweenTest, KillTargetMatchesTheComponentWhateverTheRefType) {
    GameObject& object = GameObject::Create("button");
    Ref<Transform> asTransform(object.transform());
    Ref<Component> asComponent(asTransform);
    Scale(asTransform, Vector3(0.95f), 0.2f);
    MoveLocal(asTransform, Vector3(1.0f), 0.2f);
    EXPECT_TRUE(IsTweening(asComponent));
    // The count covers both tweens, though they were started through a Ref<Transform> and are
    // killed through a Ref<Component>.
    EXPECT_EQ(KillTarget(asComponent), 2);
}

TEST_F(EngineTweenTest, DestroyedObjectEndsItsTweensAndReleasesAwaiters) {
    std::vector<std::string> journal;
    GameObject& hand = GameObject::Create("hand");
    Ref<Transform> ref(hand.transform());
    // An endless loop never finishes by itself, so only the loss of its target can end this tween.
    auto punch = PunchLocalPosition(ref, Vector3(0.0f, 25.0f, 0.0f), 1.0f, 10, 0.01f)
                     .SetLoops(Tween::InfiniteLoops, LoopType::Restart);
    int completions = 0;
    punch.OnComplete([&] { ++completions; });
    AwaitHandle(punch, &journal).Forget();
    Frames(1);
    Destroy(hand); // removed at the end of this frame
    // The object goes at the end of frame 2, and frame 3 finds the target missing and ends the
    // tween. That is why the awaiter resumes in frame 3, without the completion callback running.
    Frames(2);     // must not touch the freed transform (the sanitiser build checks)
    EXPECT_FALSE(punch.IsActive());
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"resumed in frame 3"}));
}

TEST_F(EngineTweenTest, AwaitedFlightResumesInTheFrameItsTweenEnds) {
    std::vector<std::string> journal;
    GameObject& rig = GameObject::Create("rig");
    Fly(Ref<Transform>(rig.transform()), Vector3(0.0f, 0.0f, 8.0f), 1.0f, &journal).Forget();
    Frames(3);
    EXPECT_TRUE(journal.empty());
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"arrived in frame 4"}));
    EXPECT_EQ(rig.transform().Position(), Vector3(0.0f, 0.0f, 8.0f));
}

TEST_F(EngineTweenTest, KilledOrEndedTweenLetsItsAwaiterGoOn) {
    std::vector<std::string> journal;
    auto glide = To(1.0f, 0.0f, 5.0f, [](float) {});
    auto task = AwaitHandle(glide, &journal);
    Frames(1);
    glide.Kill(); // a new touch stops the glide: the awaiter carries on at once
    // No frame has run since Kill, so the awaiter was resumed inside that call and still sees
    // frame 1.
    EXPECT_EQ(journal, (std::vector<std::string>{"resumed in frame 1"}));
    EXPECT_EQ(task.Status(), TaskStatus::Succeeded);

    auto again = AwaitHandle(glide, &journal); // an ended tween: continues at once
    EXPECT_EQ(again.Status(), TaskStatus::Succeeded);
    // An empty handle has no tween that could resume the coroutine later, so awaiting it must not
    // suspend.
    auto none = AwaitHandle(TweenHandle(), &journal);
    EXPECT_EQ(none.Status(), TaskStatus::Succeeded);
}

TEST_F(EngineTweenTest, SceneUnloadCancelsTheAwaiterAndKillsTheTween) {
    std::vector<std::string> journal;
    GameObject& rig = GameObject::Create("rig");
    int completions = 0;
    auto flight =
        Move(Ref<Transform>(rig.transform()), Vector3(5.0f), 10.0f).OnComplete([&] { ++completions; });
    auto timer = DelayedCall(1.0f, [&] { ++completions; }); // captures scene state: must not outlive it
    auto task = AwaitHandle(flight, &journal);
    Frames(1);
    // Unlike Kill, which lets the awaiter carry on, unloading cancels it: the code after co_await
    // never runs and the journal stays empty.
    SceneManager::UnloadActiveScene();
    EXPECT_FALSE(flight.IsActive());
    EXPECT_FALSE(timer.IsActive());
    EXPECT_EQ(task.Status(), TaskStatus::Canceled);
    EXPECT_TRUE(journal.empty());
    // Two more seconds take the clock past the timer's one second, so a surviving timer would
    // raise the count. The flight's ten seconds are not reached.
    Frames(8);
    EXPECT_EQ(completions, 0);
}
