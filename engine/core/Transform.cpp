#include "engine/core/Transform.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"

namespace engine {

// Copies only the local values: the new object has no parent or children, and its world cache
// starts stale.
Transform::Transform(const Transform& other)
    : Component(other), _localPosition(other._localPosition), _localRotation(other._localRotation),
      _localScale(other._localScale) {}

// Scale applies to a point first, then rotation, then translation.
glm::mat4 Transform::LocalMatrix() const {
    glm::mat4 matrix = glm::translate(glm::mat4(1.0f), _localPosition);
    matrix *= glm::mat4_cast(_localRotation);
    return glm::scale(matrix, _localScale);
}

void Transform::Recompute() const {
    if (_parent == nullptr) {
        _world.Matrix = LocalMatrix();
        _world.Rotation = _localRotation;
        _world.Position = _localPosition;
        _world.LossyScale = _localScale;
    } else {
        // World() refreshes a stale parent first, recursively. An up-to-date object therefore has
        // up-to-date ancestors, which is what lets Invalidate stop at a stale one.
        const WorldCache& parent = _parent->World();
        _world.Matrix = parent.Matrix * LocalMatrix();
        _world.Rotation = parent.Rotation * _localRotation;
        _world.Position = Vector3(parent.Matrix * glm::vec4(_localPosition, 1.0f));
        _world.LossyScale = parent.LossyScale * _localScale;
    }
    _worldDirty = false;
    // The inverse is left for WorldToLocalMatrix to compute, so objects that never need it don't
    // pay for it.
    _inverseDirty = true;
}

void Transform::InvalidateTree() {
    _worldDirty = true;
    if (_watched) {
        ++_watchedWorldVersion;
    }
    for (Transform* child : _children) {
        child->Invalidate();
    }
}

const glm::mat4& Transform::WorldToLocalMatrix() const {
    // Must come before the flag test, because a recompute marks the inverse stale.
    const WorldCache& world = World();
    if (_inverseDirty) {
        _world.Inverse = glm::inverse(world.Matrix);
        _inverseDirty = false;
    }
    return _world.Inverse;
}

// With a parent at (10, 0, 0) scaled by 2, world (14, 0, 0) is stored as local (2, 0, 0).
void Transform::SetPosition(Vector3 position) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(position) : position);
}

// World rotation is parent times local, so the parent's inverse goes on the left. Normalizing
// stops rounding errors from building up.
void Transform::SetRotation(Quaternion rotation) {
    SetLocalRotation(_parent ? glm::normalize(glm::inverse(_parent->Rotation()) * rotation) : rotation);
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vector3 Transform::Right() const {
    return Rotation() * Vectors::Right;
}
Vector3 Transform::Up() const {
    return Rotation() * Vectors::Up;
}
Vector3 Transform::Forward() const {
    return Rotation() * Vectors::Forward;
}

Transform& Transform::Root() {
    Transform* at = this;
    while (at->_parent) {
        at = at->_parent;
    }
    return *at;
}

// An object counts as a child of itself; SetParent relies on this to refuse self-parenting.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* at = this; at != nullptr; at = at->_parent) {
        if (at == &ancestor) {
            return true;
        }
    }
    return false;
}

// Leaves the child's own parent pointer alone; the caller must set it.
void Transform::DetachChild(Transform& child) {
    _children.erase(std::remove(_children.begin(), _children.end(), &child), _children.end());
    ++_hierarchyVersion;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) {
        return;
    }
    // All checks run before anything changes, so a throw leaves the hierarchy as it was.
    if (parent) {
        if (&parent->gameObject().GetScene() != &gameObject().GetScene()) {
            throw InvalidOperation("SetParent: the new parent of '" + Name() + "' is in another scene.");
        }
        if (parent->gameObject().IsRemoved()) {
            throw InvalidOperation("SetParent: the new parent of '" + Name() + "' is being destroyed.");
        }
        if (parent->IsChildOf(*this)) {
            throw InvalidOperation("SetParent: '" + Name() +
                                   "' can't become a child of itself or of its own child.");
        }
    }
    // Read while the old parent is still linked; afterwards these would be computed from the new
    // one.
    Vector3 position = Position();
    Quaternion rotation = Rotation();
    Vector3 scale = LossyScale();
    if (_parent) {
        _parent->DetachChild(*this);
    }
    _parent = parent;
    if (_parent) {
        _parent->_children.push_back(this);
    }
    ++_hierarchyVersion;
    Invalidate();
    if (worldPositionStays) {
        SetPosition(position);
        SetRotation(rotation);
        Vector3 parentScale = _parent ? _parent->LossyScale() : Vectors::One;
        for (int axis = 0; axis < 3; ++axis) {
            // World scale 6 under a parent scale of 2 gives local 3. An axis where the parent's
            // scale is 0 can't be divided, so it takes the world value.
            _localScale[axis] = parentScale[axis] != 0.0f ? scale[axis] / parentScale[axis] : scale[axis];
        }
        Invalidate();
    }
    // Comes last, when the links and local values are final.
    detail::Lifecycle::RefreshActive(gameObject());
}

Transform& Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) {
        throw std::out_of_range("Transform child index " + std::to_string(index) + " is out of bounds.");
    }
    return *_children[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!_parent) {
        return 0;
    }
    auto at = std::find(_parent->_children.begin(), _parent->_children.end(), this);
    return static_cast<int>(at - _parent->_children.begin());
}

// The index is the final place, counted with this object taken out: moving A to 1 in A, B, C gives
// B, A, C. Out-of-range indices are clamped, and an object without a parent is left alone.
void Transform::SetSiblingIndex(int index) {
    if (!_parent) {
        return;
    }
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
    ++_hierarchyVersion;
}

void Transform::SetAsLastSibling() {
    // The sum is never below the sibling count, so the clamp in SetSiblingIndex puts the object at
    // the end.
    SetSiblingIndex(ChildCount() + (_parent ? _parent->ChildCount() : 0));
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    Quaternion turn = AngleAxis(degrees, axis);
    // Turns the offset from the point: half a turn about the y axis through the origin takes (2,
    // 0, 0) to (-2, 0, 0).
    SetPosition(point + turn * (Position() - point));
    SetRotation(glm::normalize(turn * Rotation()));
}

void Transform::Rotate(Vector3 eulerDegrees, bool relativeToWorld) {
    Quaternion turn = Euler(eulerDegrees);
    // Multiplying the turn on the left applies it about world axes, on the right about the
    // object's own.
    if (relativeToWorld) {
        SetRotation(glm::normalize(turn * Rotation()));
    } else {
        SetLocalRotation(glm::normalize(_localRotation * turn));
    }
}

void Transform::Translate(Vector3 offset) {
    SetPosition(Position() + offset);
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
    Vector3 direction = worldPosition - Position();
    // A target at the object's own position gives no direction, so the rotation is kept.
    if (SqrMagnitude(direction) > 0.0f) {
        SetRotation(LookRotation(direction, worldUp));
    }
}

Vector3 Transform::TransformPoint(Vector3 localPoint) const {
    return Vector3(LocalToWorldMatrix() * glm::vec4(localPoint, 1.0f));
}

Vector3 Transform::InverseTransformPoint(Vector3 worldPoint) const {
    return Vector3(WorldToLocalMatrix() * glm::vec4(worldPoint, 1.0f));
}

// Uses rotation alone, so unlike TransformPoint it ignores position and scale.
Vector3 Transform::TransformDirection(Vector3 localDirection) const {
    return Rotation() * localDirection;
}

Vector3 Transform::InverseTransformDirection(Vector3 worldDirection) const {
    return glm::inverse(Rotation()) * worldDirection;
}

} // namespace engine
