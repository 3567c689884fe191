#pragma once

#include <span>

#include "engine/core/Vector.h"
#include "engine/render/MeshShape.h"

namespace engine::draw {

// Triangle lists of the unit shapes (size 1 on each axis, centred on the origin), three corners per
// triangle, wound so that cross(b - a, c - a) points out of the shape. A plane lies in y = 0 with its
// face up. Made once; drawing only reads them.
class ShapeMeshes {
public:
    static std::span<const Vector3> Triangles(ShapeKind shape);
    // Whether the shape is a closed solid (its inside faces can be skipped); a plane is seen from
    // both sides.
    static bool IsSolid(ShapeKind shape) { return shape != ShapeKind::Plane; }

    static constexpr int CylinderSegments = 20;
    static constexpr int SphereSlices = 16;
    static constexpr int SphereStacks = 10;
};

} // namespace engine::draw
