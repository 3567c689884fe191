#pragma once

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace engine {

// Position, rotation and scale of a GameObject, and its place in the hierarchy. Every object has
// exactly one, created with it (reach it with gameObject.transform() or component.transform()); it
// cannot be added or destroyed on its own. Children are kept in order.
//
// World values are computed once and kept until the object's local values, an ancestor's local
// values or the hierarchy above it change; reading them is then a copy. The kept values come from
// the same arithmetic as a fresh walk up the parents, so they are exactly what that walk gives.
// Reads from the main thread only (the cache fills on read).
class Transform final : public Component {
public:
    static constexpr bool DisallowMultiple = true;

    Transform() = default;
    Transform(const Transform& other);

    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 position) {
        _localPosition = position;
        Invalidate();
    }
    Quaternion LocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion rotation) {
        _localRotation = rotation;
        Invalidate();
    }
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 scale) {
        _localScale = scale;
        Invalidate();
    }

    // World space.
    Vector3 Position() const { return World().Position; }
    void SetPosition(Vector3 position);
    Quaternion Rotation() const { return World().Rotation; }
    void SetRotation(Quaternion rotation);
    // World scale, ignoring any skew from rotated non-uniform parents.
    Vector3 LossyScale() const { return World().LossyScale; }
    void SetPositionAndRotation(Vector3 position, Quaternion rotation);

    // World directions of the local axes.
    Vector3 Right() const;
    Vector3 Up() const;
    Vector3 Forward() const;

    Transform* Parent() const { return _parent; }
    Transform& Root();
    // worldPositionStays keeps the world position, rotation and scale; otherwise the local values
    // are kept. A parent in another scene, or the object itself or a descendant, is refused with
    // InvalidOperation.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(_children.size()); }
    // Throws std::out_of_range for a bad index.
    Transform& GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    bool IsChildOf(const Transform& ancestor) const;
    // Counts every change of any parent or child order, so that a pass which keeps a walk of the
    // hierarchy (the canvas layout) knows when to walk it again.
    static uint64_t HierarchyVersion() { return _hierarchyVersion; }

    // Turns the object about a world point and world axis: both its position and its rotation.
    void RotateAround(Vector3 point, Vector3 axis, float degrees);
    // Turns by Euler degrees about its own axes (relativeToWorld: about the world axes).
    void Rotate(Vector3 eulerDegrees, bool relativeToWorld = false);
    // Moves by a world-space offset.
    void Translate(Vector3 offset);
    // Turns the forward axis toward a world point.
    void LookAt(Vector3 worldPosition, Vector3 worldUp = Vectors::Up);

    Vector3 TransformPoint(Vector3 localPoint) const;
    Vector3 InverseTransformPoint(Vector3 worldPoint) const;
    Vector3 TransformDirection(Vector3 localDirection) const;
    Vector3 InverseTransformDirection(Vector3 worldDirection) const;
    const glm::mat4& LocalToWorldMatrix() const { return World().Matrix; }
    // Counts every change of the world values of a watched transform (see WatchWorld), so that a
    // copy of their positions knows when to read them again.
    static uint64_t WatchedWorldVersion() { return _watchedWorldVersion; }
    // Counts this transform's changes (its own, or its parents') in WatchedWorldVersion from now on.
    void WatchWorld() { _watched = true; }
    const glm::mat4& WorldToLocalMatrix() const;

private:
    friend class GameObject;
    friend class Scene;
    friend class detail::Lifecycle;

    // The world values, kept between changes.
    // Position first, beside the flags, so a position read touches one cache line.
    struct WorldCache {
        Vector3 Position{0.0f};
        Quaternion Rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vector3 LossyScale{1.0f};
        glm::mat4 Matrix{1.0f};
        glm::mat4 Inverse{1.0f};
    };

    glm::mat4 LocalMatrix() const;
    void DetachChild(Transform& child);
    const WorldCache& World() const {
        if (_worldDirty) {
            Recompute();
        }
        return _world;
    }
    void Recompute() const;
    // Marks this object's world values and every descendant's as stale. A stale object's
    // descendants are all stale already (a world value is only computed after its parent's), so the
    // walk stops there.
    void Invalidate() {
        if (!_worldDirty) {
            InvalidateTree();
        }
    }
    void InvalidateTree();

    Vector3 _localPosition{0.0f, 0.0f, 0.0f};
    Quaternion _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 _localScale{1.0f, 1.0f, 1.0f};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    static inline uint64_t _hierarchyVersion = 0;
    static inline uint64_t _watchedWorldVersion = 0;
    mutable bool _worldDirty = true;
    bool _watched = false;
    mutable bool _inverseDirty = true;
    mutable WorldCache _world;
};

} // namespace engine
