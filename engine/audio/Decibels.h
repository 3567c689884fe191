#pragma once

#include <cmath>

namespace engine {

// Mixer levels are in decibels: 0 dB is unity gain, MinDecibels and below is silence.
inline constexpr float MinDecibels = -80.0f;
inline constexpr float MaxDecibels = 20.0f;

inline float DecibelsToGain(float decibels) {
    if (!(decibels > MinDecibels)) { // NaN counts as silence too
        return 0.0f;
    }
    return std::pow(10.0f, std::fmin(decibels, MaxDecibels) / 20.0f);
}

} // namespace engine
