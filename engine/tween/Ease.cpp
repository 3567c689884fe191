/*
 * Turns a tween's linear progress into eased progress with one closed formula per shape, keeping
 * no state. Evaluate settles both ends and out-of-range input first, so the formulas see only
 * values strictly between 0 and 1. The power and bounce shapes share helpers, and the in-out
 * shapes join two halves that meet at 0.5.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace engine::tween {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;

// Four parabolas of equal steepness that meet at height 1. Since n equals d squared, the first
// reaches 1 at t = 1/d; the later ones dip to 0.75, 0.9375 and 0.984375, so t = 1.5/2.75 gives
// 0.75.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) {
        return n * t * t;
    }
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// The in/out/in-out family of a power curve.
float PowIn(float t, int power) {
    return std::pow(t, static_cast<float>(power));
}
// PowIn turned end for end: t = 0.25 with power 2 gives 1 - 0.75 * 0.75 = 0.4375.
float PowOut(float t, int power) {
    return 1.0f - std::pow(1.0f - t, static_cast<float>(power));
}
float PowInOut(float t, int power) {
    float p = static_cast<float>(power);
    // The factor 2^(p-1) brings the first half to 0.5 at the middle: for power 2, 2 * 0.25 = 0.5.
    // The second half mirrors it, so t = 0.75 gives 0.875.
    return t < 0.5f ? std::pow(2.0f, p - 1.0f) * std::pow(t, p) : 1.0f - std::pow(-2.0f * t + 2.0f, p) / 2.0f;
}

} // namespace

float Evaluate(Ease ease, float t) {
    // Exact ends for every shape, so a finished tween lands exactly on its end value.
    if (!(t > 0.0f)) {
        // The negated test also catches NaN, which would slip past a plain t <= 0.
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    constexpr float c1 = BackOvershoot;
    constexpr float c2 = BackOvershoot * 1.525f;
    // One more than c1, so that InBack ends at c3 - c1 = 1.
    constexpr float c3 = BackOvershoot + 1.0f;
    // With the factor 10 on t, one elastic swing lasts 0.3 of the tween; c5 with the factor 20
    // gives 0.225.
    constexpr float c4 = 2.0f * Pi / 3.0f;
    constexpr float c5 = 2.0f * Pi / 4.5f;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return PowIn(t, 2);
    case Ease::OutQuad:
        return PowOut(t, 2);
    case Ease::InOutQuad:
        return PowInOut(t, 2);
    case Ease::InCubic:
        return PowIn(t, 3);
    case Ease::OutCubic:
        return PowOut(t, 3);
    case Ease::InOutCubic:
        return PowInOut(t, 3);
    case Ease::InQuart:
        return PowIn(t, 4);
    case Ease::OutQuart:
        return PowOut(t, 4);
    case Ease::InOutQuart:
        return PowInOut(t, 4);
    case Ease::InQuint:
        return PowIn(t, 5);
    case Ease::OutQuint:
        return PowOut(t, 5);
    case Ease::InOutQuint:
        return PowInOut(t, 5);
    case Ease::InSine:
        return 1.0f - std::cos(t * Pi / 2.0f);
    case Ease::OutSine:
        return std::sin(t * Pi / 2.0f);
    case Ease::InOutSine:
        return -(std::cos(Pi * t) - 1.0f) / 2.0f;
    case Ease::InExpo:
        // Near t = 0 this tends to 2^-10, about 0.001, and not to 0; the early return supplies the
        // exact start.
        return std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo:
        return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
        return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                        : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
    case Ease::InCirc:
        return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
        return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
        return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                        : (std::sqrt(1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f)) + 1.0f) / 2.0f;
    case Ease::InBack:
        // Dips below the start first: t = 0.5 gives about 0.338 - 0.425 = -0.088.
        return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack: {
        float u = t - 1.0f;
        return 1.0f + c3 * u * u * u + c1 * u * u;
    }
    case Ease::InOutBack: {
        if (t < 0.5f) {
            float u = 2.0f * t;
            return u * u * ((c2 + 1.0f) * u - c2) / 2.0f;
        }
        float u = 2.0f * t - 2.0f;
        // Here u runs from -1 to 0, and u = -1 gives (-(c2 + 1) + c2 + 2) / 2 = 0.5, where the
        // first half ends.
        return (u * u * ((c2 + 1.0f) * u + c2) + 2.0f) / 2.0f;
    }
    case Ease::InElastic:
        // The offset 10.75 puts the sine at -1 when t = 1, so the curve arrives at 1.
        return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * c4);
    case Ease::OutElastic:
        return std::pow(2.0f, -10.0f * t) * std::sin((10.0f * t - 0.75f) * c4) + 1.0f;
    case Ease::InOutElastic:
        return t < 0.5f
                   ? -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c5)) / 2.0f
                   : std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c5) / 2.0f + 1.0f;
    case Ease::InBounce:
        return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        // Each half runs the bounce at double speed and half height: t = 0.25 gives (1 - 0.765625)
        // / 2, about 0.117.
        return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                        : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached only by a value outside the enum, which then behaves as linear.
    return t;
}

std::string_view EaseName(Ease ease) {
    static constexpr std::string_view names[] = {
        "Linear",    "InQuad",    "OutQuad",     "InOutQuad", "InCubic",   "OutCubic",   "InOutCubic",
        "InQuart",   "OutQuart",  "InOutQuart",  "InQuint",   "OutQuint",  "InOutQuint", "InSine",
        "OutSine",   "InOutSine", "InExpo",      "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
        "InOutCirc", "InBack",    "OutBack",     "InOutBack", "InElastic", "OutElastic", "InOutElastic",
        "InBounce",  "OutBounce", "InOutBounce",
    };
    // The signed cast lets the range test reject negative values. The names must keep the enum's
    // order.
    auto index = static_cast<int32_t>(ease);
    return index >= 0 && index < EaseCount ? names[index] : std::string_view("Unknown");
}

} // namespace engine::tween
