#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/tween/TargetTweens.h"
#include "tests/engine/tween/TweenTestSupport.h"

using namespace engine;
using namespace engine::tween;

namespace {

// Stand-ins with the accessors the UI kit's rect transform and group have.
struct FakeRect {
    glm::vec3 LocalScale() const { return _scale; }
    void SetLocalScale(glm::vec3 v) { _scale = v; }
    glm::vec2 AnchoredPosition() const { return _anchored; }
    void SetAnchoredPosition(glm::vec2 v) { _anchored = v; }
    glm::vec3 _scale{1.0f};
    glm::vec2 _anchored{0.0f};
};

struct FakeGroup {
    float Alpha() const { return _alpha; }
    void SetAlpha(float v) { _alpha = v; }
    float _alpha = 0.0f;
};

template <class T> struct FakeRef {
    std::weak_ptr<T> Target;
    bool alive() const { return !Target.expired(); }
    T* get() const { return Target.lock().get(); }
};

class TargetTweenTest : public tweentest::TweenFixture {};

} // namespace

TEST_F(TargetTweenTest, PressAndReleaseOfAButtonRect) {
    // Press: scale and anchored position tween together; a release kills both where they stand
    // and springs back with out-back, overshooting before it settles on the resting values.
    auto rect = std::make_shared<FakeRect>();
    FakeRef<FakeRect> ref{rect};
    Scale(ref, glm::vec3(0.95f), 0.2f).SetEase(Ease::OutQuad);
    AnchorPos(ref, glm::vec2(2.5f, 5.0f), 0.2f).SetEase(Ease::OutQuad);
    Frame(0.1);
    EXPECT_FLOAT_EQ(rect->_scale.x, 1.0f - 0.05f * 0.75f);
    EXPECT_FLOAT_EQ(rect->_anchored.y, 5.0f * 0.75f);
    EXPECT_TRUE(IsTweening(ref));
    EXPECT_EQ(KillTarget(ref), 2);
    const glm::vec3 pressedScale = rect->_scale;
    Frame(0.1);
    EXPECT_EQ(rect->_scale, pressedScale) << "killed where it stood";

    Scale(ref, glm::vec3(1.0f), 0.2f).SetEase(Ease::OutBack);
    AnchorPos(ref, glm::vec2(0.0f), 0.2f).SetEase(Ease::OutBack);
    float largest = 0.0f;
    for (int i = 0; i < 19; ++i) {
        Frame(0.01);
        largest = std::max(largest, rect->_scale.x);
    }
    EXPECT_GT(largest, 1.0f) << "out-back overshoots";
    Frame(0.01);
    EXPECT_EQ(rect->_scale, glm::vec3(1.0f));
    EXPECT_EQ(rect->_anchored, glm::vec2(0.0f));
    EXPECT_FALSE(IsTweening(ref));
}

TEST_F(TargetTweenTest, FadeInThenOutAfterAnUnscaledTimer) {
    // Reward tooltip: fade in over 0.3 s; 3 s of real time later fade out over 0.3 s, then hide.
    auto group = std::make_shared<FakeGroup>();
    FakeRef<FakeGroup> ref{group};
    int hiddenAt = 0;
    int frame = 0;
    Fade(ref, 1.0f, 0.3f);
    DelayedCall(3.0f, [&] {
        Fade(ref, 0.0f, 0.3f).OnComplete([&] { hiddenAt = frame; });
    }).SetUpdate(TimeMode::Unscaled);
    for (frame = 1; frame <= 30; ++frame) {
        Frame(0.125);
        if (frame == 3) {
            EXPECT_FLOAT_EQ(group->_alpha, 1.0f);
        }
    }
    // The timer fires in frame 24; its fade starts in the next pass and takes three frames.
    EXPECT_EQ(hiddenAt, 27);
    EXPECT_FLOAT_EQ(group->_alpha, 0.0f);
}

TEST_F(TargetTweenTest, DeadTargetIsNeverTouched) {
    auto group = std::make_shared<FakeGroup>();
    FakeRef<FakeGroup> ref{group};
    int completions = 0;
    auto handle = Fade(ref, 1.0f, 1.0f).OnComplete([&] { ++completions; });
    Frame(0.5);
    group.reset();
    Frame(0.5); // get() would hand back nullptr here: the tween must not dereference it
    EXPECT_FALSE(handle.IsActive());
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(KillTarget(ref), 0);
}

TEST_F(TargetTweenTest, ValueTweensAndDelayedCallsDieWithTheirOwner) {
    auto owner = std::make_shared<FakeGroup>();
    FakeRef<FakeGroup> ref{owner};
    std::vector<float> seen;
    int calls = 0;
    auto glide = To(ref, 10.0f, 0.0f, 1.0f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
    auto timer = DelayedCall(ref, 0.5f, [&] { ++calls; });
    auto kept = DelayedCall(ref, 0.25f, [&] { ++calls; });
    Frame(0.25);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, (std::vector<float>{7.5f}));
    owner.reset();
    Frames(4, 0.25);
    EXPECT_EQ(calls, 1) << "the owner's timer never fires after it died";
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_FALSE(glide.IsActive());
    EXPECT_FALSE(timer.IsActive());
    EXPECT_TRUE(kept.IsCompleted());
}
