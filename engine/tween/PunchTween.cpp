/*
 * Computes a punch's fading swing from progress alone, as a sine under a linear fall-off whose
 * negative half swings are scaled by elasticity.
 */
#include "engine/tween/PunchTween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::tween {

float PunchCurve(float t, int32_t vibrato, float elasticity) {
    if (!(t > 0.0f) || t >= 1.0f) {
        return 0.0f;
    }
    // Negative vibrato counts as 0, leaving one outward swing.
    float halfSwings = static_cast<float>(std::max(0, vibrato) + 1);
    float swing = std::sin(std::numbers::pi_v<float> * halfSwings * t);
    float back = std::clamp(elasticity, 0.0f, 1.0f);
    return (1.0f - t) * swing * (swing >= 0.0f ? 1.0f : back);
}

} // namespace engine::tween
