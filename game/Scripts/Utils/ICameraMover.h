#pragma once

#include "engine/async/Task.h"
#include "engine/core/Vector.h"

namespace Marrowick::Stonequay::Utils {

// Flies the view to a point for a scripted moment (a tutorial step awaits it).
class ICameraMover {
public:
    virtual ~ICameraMover() = default;

    // Moves the camera rig's world position to targetPosition over duration seconds; the task
    // completes when it arrives. Not clamped to the bounds, and no camera-moved signal.
    virtual engine::async::Task<void> MoveCameraTo(engine::Vector3 targetPosition, float duration) = 0;
};

} // namespace Marrowick::Stonequay::Utils
