#include "engine/render/MeshShape.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace engine {

MeshShape::MeshShape(const MeshShape& other)
    : Component(other), _shape(other._shape), _size(other._size), _center(other._center),
      _color(other._color), _pickable(other._pickable) {}

MeshShape::~MeshShape() {
    auto& registry = Registry();
    registry.erase(std::remove(registry.begin(), registry.end(), this), registry.end());
}

std::vector<MeshShape*>& MeshShape::Registry() {
    static std::vector<MeshShape*> registry;
    return registry;
}

void MeshShape::Awake() {
    auto& registry = Registry();
    if (std::find(registry.begin(), registry.end(), this) == registry.end()) {
        registry.push_back(this);
    }
}

Bounds MeshShape::WorldBounds() const {
    Vector3 half = _size * 0.5f;
    if (_shape == ShapeKind::Plane) {
        half.y = 0.0f;
    }
    const Transform& t = transform();
    Vector3 first = t.TransformPoint(_center - half);
    Bounds bounds{first, Vector3(0.0f)};
    for (int corner = 1; corner < 8; ++corner) {
        Vector3 local(corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                      corner & 4 ? half.z : -half.z);
        bounds.Encapsulate(t.TransformPoint(_center + local));
    }
    return bounds;
}

} // namespace engine
