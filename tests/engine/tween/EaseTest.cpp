/*
 * Compares the easing curves with a table of known values, then checks that the table covers the
 * whole enumeration, so a new ease without a row fails. A second test scans the out-back curve for
 * its peak, which the three sample points would miss.
 */
#include <array>
#include <set>

#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

using namespace engine::tween;

namespace {

struct EaseCase {
    Ease ease;
    std::array<float, 3> quarters; // at 0.25, 0.5, 0.75
};

// An Out row mirrors its In row: the value at t is 1 minus the In value at 1 - t, so OutQuad at
// 0.25 is 1 - 0.5625 = 0.4375. InOut rows pass through 0.5, and their outer values add up to 1.
// Back and elastic rows may leave 0..1.
const EaseCase kCases[] = {
    {Ease::Linear, {0.25f, 0.5f, 0.75f}},
    {Ease::InQuad, {0.0625f, 0.25f, 0.5625f}},
    {Ease::OutQuad, {0.4375f, 0.75f, 0.9375f}},
    {Ease::InOutQuad, {0.125f, 0.5f, 0.875f}},
    {Ease::InCubic, {0.015625f, 0.125f, 0.421875f}},
    {Ease::OutCubic, {0.578125f, 0.875f, 0.984375f}},
    {Ease::InOutCubic, {0.0625f, 0.5f, 0.9375f}},
    {Ease::InQuart, {0.00390625f, 0.0625f, 0.3164062f}},
    {Ease::OutQuart, {0.6835938f, 0.9375f, 0.9960938f}},
    {Ease::InOutQuart, {0.03125f, 0.5f, 0.96875f}},
    {Ease::InQuint, {0.0009765625f, 0.03125f, 0.2373047f}},
    {Ease::OutQuint, {0.7626953f, 0.96875f, 0.9990234f}},
    {Ease::InOutQuint, {0.015625f, 0.5f, 0.984375f}},
    {Ease::InSine, {0.07612047f, 0.2928932f, 0.6173166f}},
    {Ease::OutSine, {0.3826834f, 0.7071068f, 0.9238795f}},
    {Ease::InOutSine, {0.1464466f, 0.5f, 0.8535534f}},
    {Ease::InExpo, {0.005524272f, 0.03125f, 0.1767767f}},
    {Ease::OutExpo, {0.8232233f, 0.96875f, 0.9944757f}},
    {Ease::InOutExpo, {0.015625f, 0.5f, 0.984375f}},
    {Ease::InCirc, {0.03175416f, 0.1339746f, 0.3385622f}},
    {Ease::OutCirc, {0.6614378f, 0.8660254f, 0.9682458f}},
    {Ease::InOutCirc, {0.0669873f, 0.5f, 0.9330127f}},
    {Ease::InBack, {-0.06413656f, -0.0876975f, 0.1825903f}},
    {Ease::OutBack, {0.8174097f, 1.087697f, 1.064137f}},
    {Ease::InOutBack, {-0.09968184f, 0.5f, 1.099682f}},
    {Ease::InElastic, {-0.005524272f, -0.015625f, 0.08838835f}},
    {Ease::OutElastic, {0.9116117f, 1.015625f, 1.005524f}},
    {Ease::InOutElastic, {0.01196944f, 0.5f, 0.9880306f}},
    {Ease::InBounce, {0.02734375f, 0.234375f, 0.5273438f}},
    {Ease::OutBounce, {0.4726562f, 0.765625f, 0.9726562f}},
    {Ease::InOutBounce, {0.1171875f, 0.5f, 0.8828125f}},
};

} // namespace

TEST(EaseTest, ValuesAtFixedPoints) {
    std::set<Ease> seen;
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(EaseName(c.ease)));
        seen.insert(c.ease);
        // The ends are compared exactly, so that a tween lands on its target. The plain InExpo
        // formula, 2^(10(t - 1)), would give about 0.001 at zero, so an end cannot be left to the
        // formula alone.
        EXPECT_EQ(Evaluate(c.ease, 0.0f), 0.0f);
        EXPECT_NEAR(Evaluate(c.ease, 0.25f), c.quarters[0], 2e-6f);
        EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.quarters[1], 2e-6f);
        EXPECT_NEAR(Evaluate(c.ease, 0.75f), c.quarters[2], 2e-6f);
        EXPECT_EQ(Evaluate(c.ease, 1.0f), 1.0f);
        // Progress outside 0..1 is clamped, so a late or early sample never runs off the curve.
        EXPECT_EQ(Evaluate(c.ease, -0.5f), 0.0f);
        EXPECT_EQ(Evaluate(c.ease, 1.5f), 1.0f);
    }
    // Every shape of the enumeration is in the table above.
    for (int32_t i = 0; i < EaseCount; ++i) {
        // The cast relies on the enumeration running from 0 to EaseCount - 1 without gaps.
        EXPECT_TRUE(seen.count(static_cast<Ease>(i))) << EaseName(static_cast<Ease>(i));
    }
}

TEST(EaseTest, OutBackOvershootsByTheStandardAmount) {
    // With overshoot 1.70158 the out-back curve peaks about 10% past its end.
    float peak = 0.0f;
    // The peak lies near 0.58, between the table's points at 0.5 and 0.75. Steps of 0.001 come
    // close enough to it for the tolerance below.
    for (int i = 0; i <= 1000; ++i) {
        peak = std::max(peak, Evaluate(Ease::OutBack, static_cast<float>(i) / 1000.0f));
    }
    EXPECT_NEAR(peak, 1.1f, 1e-3f);
    EXPECT_EQ(DefaultEase, Ease::OutQuad);
}
