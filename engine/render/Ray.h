#pragma once

#include "engine/core/Vector.h"

namespace engine {

// A half-line from Origin along Direction (unit length when made by the camera).
struct Ray {
    Vector3 Origin{0.0f, 0.0f, 0.0f};
    Vector3 Direction{0.0f, 0.0f, 1.0f};

    Vector3 GetPoint(float distance) const { return Origin + Direction * distance; }
};

} // namespace engine
