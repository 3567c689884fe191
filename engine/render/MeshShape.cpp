/*
 * Computes a shape's world box from its eight transformed corners and keeps the result. The
 * setters for shape, size and centre drop the kept box; a moved object is noticed by comparing
 * matrices.
 */
#include "engine/render/MeshShape.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace engine {

// The kept box is not copied, so the copy computes its own on first request.
MeshShape::MeshShape(const MeshShape& other)
    : Component(other), _shape(other._shape), _size(other._size), _center(other._center),
      _color(other._color), _pickable(other._pickable) {}

MeshShape::~MeshShape() {
    Registry<MeshShape>::Remove(this);
}

void MeshShape::Awake() {
    Registry<MeshShape>::Add(this);
}

Bounds MeshShape::WorldBounds() const {
    const glm::mat4& toWorld = transform().LocalToWorldMatrix();
    if (_boundsKept && toWorld == _boundsMatrix) {
        return _bounds;
    }
    Vector3 half = _size * 0.5f;
    if (_shape == ShapeKind::Plane) {
        half.y = 0.0f;
    }
    // Bits 0, 1 and 2 of the index pick the x, y and z side: 5 is +x, -y, +z.
    auto corner = [&](int index) {
        Vector3 local(index & 1 ? half.x : -half.x, index & 2 ? half.y : -half.y,
                      index & 4 ? half.z : -half.z);
        return Vector3(toWorld * glm::vec4(_center + local, 1.0f));
    };
    // Starts at a real corner, because a default box would pull in the world origin.
    Bounds bounds{corner(0), Vector3(0.0f)};
    for (int index = 1; index < 8; ++index) {
        bounds.Encapsulate(corner(index));
    }
    _bounds = bounds;
    _boundsMatrix = toWorld;
    _boundsKept = true;
    return bounds;
}

} // namespace engine
