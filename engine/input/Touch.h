#pragma once

#include <cstdint>

#include "engine/core/Vector.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen in this frame. Positions are pixels, origin bottom-left, y up.
struct Touch {
    int32_t FingerId = 0;
    Vector2 Position{0.0f, 0.0f};
    // Position change since the previous frame (zero in the frame it began).
    Vector2 DeltaPosition{0.0f, 0.0f};
    TouchPhase Phase = TouchPhase::Began;
};

} // namespace engine
