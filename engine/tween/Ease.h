#pragma once

#include <cstdint>
#include <string_view>

namespace engine::tween {

// Shapes of a tween's progress over time. Each maps 0 to 0 and 1 to 1; back and elastic overshoot
// in between.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr int32_t EaseCount = static_cast<int32_t>(Ease::InOutBounce) + 1;

// The ease of a tween that sets none: a quick start that slows into the end value.
inline constexpr Ease DefaultEase = Ease::OutQuad;

// How far the back eases pull past their ends.
inline constexpr float BackOvershoot = 1.70158f;

// Eased progress for t in [0, 1]; t is clamped to that range first.
float Evaluate(Ease ease, float t);

std::string_view EaseName(Ease ease);

} // namespace engine::tween
