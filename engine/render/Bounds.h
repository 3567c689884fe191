#pragma once

#include "engine/core/Vector.h"
#include "engine/render/Ray.h"

namespace engine {

// An axis-aligned box in world space.
struct Bounds {
    Vector3 Center{0.0f, 0.0f, 0.0f};
    Vector3 Extents{0.0f, 0.0f, 0.0f}; // half the size on each axis

    static Bounds FromMinMax(Vector3 min, Vector3 max);

    Vector3 Min() const { return Center - Extents; }
    Vector3 Max() const { return Center + Extents; }
    Vector3 Size() const { return Extents * 2.0f; }
    bool Contains(Vector3 point) const;
    // Grows the box to hold the point.
    void Encapsulate(Vector3 point);
    // Whether the ray meets the box at or after its origin; distance is where it enters (0 when the
    // origin is inside).
    bool IntersectRay(const Ray& ray, float& distance) const;
};

} // namespace engine
