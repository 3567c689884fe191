/*
 * Box arithmetic in centre and half-size form, converted to min and max corners wherever sides are
 * compared. Growing the box goes back through FromMinMax.
 */
#include "engine/render/Bounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

Bounds Bounds::FromMinMax(Vector3 min, Vector3 max) {
    return Bounds{(min + max) * 0.5f, (max - min) * 0.5f};
}

bool Bounds::Contains(Vector3 point) const {
    Vector3 min = Min();
    Vector3 max = Max();
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y && point.z >= min.z &&
           point.z <= max.z;
}

// The box never shrinks and its old centre counts as a point, so a default box grown this way
// still holds the origin.
void Bounds::Encapsulate(Vector3 point) {
    *this = FromMinMax(glm::min(Min(), point), glm::max(Max(), point));
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    // Slab test: the ray is inside the box between the largest entry and the smallest exit.
    float enter = 0.0f;
    float exit = std::numeric_limits<float>::max();
    Vector3 min = Min();
    Vector3 max = Max();
    for (int axis = 0; axis < 3; ++axis) {
        float origin = ray.Origin[axis];
        float direction = ray.Direction[axis];
        // Nearly parallel to this slab: dividing would blow up, so the origin alone decides
        // whether the ray can lie between the two planes.
        if (std::fabs(direction) < 1e-8f) {
            if (origin < min[axis] || origin > max[axis]) {
                return false;
            }
            continue;
        }
        float t0 = (min[axis] - origin) / direction;
        float t1 = (max[axis] - origin) / direction;
        // A negative direction meets the max plane first. For a slab 2..4, origin 0 and direction
        // -1, the values -2 and -4 swap to -4 and -2; exit becomes -2, below enter at 0, so a box
        // behind the ray misses.
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
        if (enter > exit) {
            return false;
        }
    }
    distance = enter;
    return true;
}

} // namespace engine
