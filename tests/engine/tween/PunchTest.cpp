/*
 * Checks a decaying swing that starts and ends at zero, first as a bare curve and then as a tween
 * that moves a box. The curve rows call PunchCurve directly, while the fixture tests build the
 * tween through PunchBox and advance it with Frame. The position held before the tween is the
 * reference: the swing is added to it and has to vanish at the end.
 */
#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include "tests/engine/tween/TweenTestSupport.h"

using namespace engine;
using namespace engine::tween;
using tweentest::Box;
using tweentest::BoxRef;

namespace {

class PunchTest : public tweentest::TweenFixture {};

// The callbacks hold the box through a weak pointer, so the tween does not keep it alive. Get()
// yields null once the box is gone, so the getter and setter rely on the alive callback being
// asked first.
TweenHandle PunchBox(const std::shared_ptr<Box>& box, glm::vec3 punch, float duration, int32_t vibrato,
                     float elasticity) {
    BoxRef ref{box};
    return PunchProperty(
        box.get(), [ref] { return ref.alive(); }, [ref] { return ref.Get()->Position; },
        [ref](glm::vec3 p) { ref.Get()->Position = p; }, punch, duration, vibrato, elasticity);
}

} // namespace

TEST(PunchCurveTest, Shape) {
    struct Case {
        int32_t vibrato;
        float elasticity;
        float t;
        float expected;
    };
    // The values fit (1 - t) * sin(pi * (vibrato + 1) * t), with negative swings scaled by
    // elasticity: vibrato 1 at t 0.75 gives 0.25 * -1 = -0.25, and elasticity 0.5 halves that to
    // -0.125.
    const Case cases[] = {
        {0, 1.0f, 0.0f, 0.0f},    {0, 1.0f, 1.0f, 0.0f},     {0, 1.0f, 0.5f, 0.5f},
        {1, 1.0f, 0.25f, 0.75f},  {1, 1.0f, 0.75f, -0.25f},  {1, 0.5f, 0.75f, -0.125f},
        {1, 0.0f, 0.75f, 0.0f},   {3, 1.0f, 0.125f, 0.875f}, {-2, 1.0f, 0.5f, 0.5f},
        {1, 2.0f, 0.75f, -0.25f}, // elasticity is clamped to 1
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(PunchCurve(c.t, c.vibrato, c.elasticity), c.expected, 1e-6f)
            << "vibrato " << c.vibrato << " elasticity " << c.elasticity << " t " << c.t;
    }
}

TEST_F(PunchTest, PushesAlongThePunchAndSettlesOnTheStart) {
    auto box = std::make_shared<Box>();
    box->Position = {1.0f, 2.0f, 3.0f};
    const glm::vec3 start = box->Position;
    auto handle = PunchBox(box, {0.0f, 25.0f, 0.0f}, 1.0f, 4, 0.5f);
    float highest = start.y;
    float lowest = start.y;
    // Stops at 0.99 s of a 1 s punch, so the extremes are sampled while it still runs. The first
    // peak is near 0.1 s, about 0.9 * 25 = 22.5 up; the first dip is near 0.3 s, about 0.7 * 25 *
    // 0.5 = 8.75 down.
    for (int i = 0; i < 99; ++i) {
        Frame(0.01);
        highest = std::max(highest, box->Position.y);
        lowest = std::min(lowest, box->Position.y);
        EXPECT_EQ(box->Position.x, start.x);
        EXPECT_EQ(box->Position.z, start.z);
    }
    EXPECT_GT(highest, start.y + 15.0f) << "the first swing goes most of the way out";
    EXPECT_LT(lowest, start.y) << "it springs back past the start";
    EXPECT_GT(lowest, start.y - 25.0f * 0.5f) << "but no further than elasticity allows";
    Frame(0.02);
    EXPECT_FALSE(handle.IsActive());
    EXPECT_EQ(box->Position, start);
}

TEST_F(PunchTest, EndlessRestartLoopsKeepReturningToTheSameStart) {
    auto box = std::make_shared<Box>();
    box->Position = {0.0f, 5.0f, 0.0f};
    auto handle =
        PunchBox(box, {0.0f, 25.0f, 0.0f}, 1.0f, 10, 0.01f).SetLoops(Tween::InfiniteLoops, LoopType::Restart);
    for (int loop = 0; loop < 3; ++loop) {
        // Tiny elasticity leaves this point, in a downward swing, only about 0.14 below the start,
        // which is still enough to tell it from rest.
        Frame(0.3);
        EXPECT_NE(box->Position.y, 5.0f);
        Frame(0.7); // exactly at a loop boundary
        EXPECT_NEAR(box->Position.y, 5.0f, 1e-4f) << "loop " << loop;
    }
    EXPECT_TRUE(handle.IsActive());
    handle.Kill();
    EXPECT_FALSE(handle.IsActive());
}
