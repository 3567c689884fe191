#pragma once

#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "engine/render/Bounds.h"
#include "engine/render/Color.h"
#include "engine/render/Registry.h"

namespace engine {

enum class ShapeKind { Box, Cylinder, Sphere, Plane };

// The model of a scene object, described by data instead of art: a solid shape of a size (in the
// object's local units, centred on Center) and a colour. The drawing front-ends draw it; pointer
// events pick it through its world bounds when Pickable is set.
class MeshShape : public Component {
public:
    MeshShape() = default;
    MeshShape(const MeshShape& other);
    ~MeshShape() override;

    // Every shape that has woken and still exists, in the order they woke.
    static const std::vector<MeshShape*>& All() { return Registry<MeshShape>::All(); }

    ShapeKind Shape() const { return _shape; }
    void SetShape(ShapeKind shape) {
        _shape = shape;
        _boundsKept = false;
    }
    // Full size on each axis (a plane is flat in y; a cylinder's x and z are its diameter).
    Vector3 Size() const { return _size; }
    void SetSize(Vector3 size) {
        _size = size;
        _boundsKept = false;
    }
    // Local offset of the shape's centre from the object's origin.
    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 center) {
        _center = center;
        _boundsKept = false;
    }
    engine::Color Color() const { return _color; }
    void SetColor(engine::Color color) { _color = color; }
    bool Pickable() const { return _pickable; }
    void SetPickable(bool pickable) { _pickable = pickable; }

    // World-space box around the shape, through the object's transform (rotation and scale included).
    // Kept until the shape or its world matrix changes (picking asks for it on every raycast).
    Bounds WorldBounds() const;

protected:
    void Awake() override;

private:
    ShapeKind _shape = ShapeKind::Box;
    Vector3 _size{1.0f, 1.0f, 1.0f};
    Vector3 _center{0.0f, 0.0f, 0.0f};
    engine::Color _color{0.8f, 0.8f, 0.8f, 1.0f};
    bool _pickable = true;
    mutable Bounds _bounds;
    mutable glm::mat4 _boundsMatrix{1.0f};
    mutable bool _boundsKept = false;
};

} // namespace engine
