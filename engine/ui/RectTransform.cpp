#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

bool RectTransform::LookupsStand() const {
    // Something found may be on its way out (its removal is what changes the version).
    return _found.Made && _found.UiVersion == UiComponent::Version() &&
           _found.HierarchyVersion == Transform::HierarchyVersion() &&
           (_found.Parent == nullptr || !_found.Parent->IsRemoved()) &&
           (_found.OwnCanvas == nullptr || !_found.OwnCanvas->IsRemoved());
}

const RectTransform::Found& RectTransform::Lookups() const {
    if (!LookupsStand()) {
        Transform* parent = transform().Parent();
        _found.Parent = parent != nullptr ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
        _found.OwnCanvas = gameObject().GetComponent<Canvas>();
        _found.UiVersion = UiComponent::Version();
        _found.HierarchyVersion = Transform::HierarchyVersion();
        _found.Made = true;
    }
    return _found;
}

Canvas* RectTransform::RootCanvas() const {
    const RectTransform* root = this;
    while (RectTransform* parent = root->ParentRect()) {
        root = parent;
    }
    return root->Lookups().OwnCanvas;
}

namespace {
// The size of a rectangle, walking up to the root once.
Vector2 SizeOf(const RectTransform& rect) {
    if (RectTransform* parent = rect.ParentRect()) {
        return rect.SizeIn(SizeOf(*parent));
    }
    // A root's canvas is the one on its own object.
    if (Canvas* canvas = rect.RootCanvas()) {
        return canvas->Size();
    }
    return rect.SizeDelta();
}
} // namespace

void RectTransform::ParentFrame(Vector2& size, Vector2& pivot) const {
    if (RectTransform* parent = ParentRect()) {
        size = SizeOf(*parent);
        pivot = parent->_pivot;
    } else {
        // A root has no parent rectangle, so its reference point becomes zero and its anchored
        // position equals its local x/y.
        size = Vector2(0.0f);
        pivot = Vector2(0.0f);
    }
}

// Works in the parent's pivot-relative space. A 200x100 parent with pivot 0.5 has its minimum
// corner at (-100, -50); with both anchors at (1, 1) the result is (100, 50), its top-right
// corner.
Vector2 RectTransform::AnchorReference(Vector2 parentSize, Vector2 parentPivot) const {
    Vector2 parentMin = -parentPivot * parentSize;
    return parentMin + parentSize * (_anchorMin + (_anchorMax - _anchorMin) * _pivot);
}

void RectTransform::Adopt(Vector2 reference) const {
    Vector3 local = transform().LocalPosition();
    Vector2 localXY(local.x, local.y);
    // The first pass adopts the Transform as it stands. Later a difference from the last written
    // x/y means an outside move: with the reference at (100, 50), a Transform found at (90, 50)
    // gives an anchored position of (-10, 0).
    if (!_hasWritten || localXY != _writtenLocal) {
        _anchoredPosition = localXY - reference;
        _writtenLocal = localXY;
    }
}

void RectTransform::Write(Vector2 reference) const {
    Vector2 wanted = reference + _anchoredPosition;
    Vector3 local = transform().LocalPosition();
    // Leaves the Transform alone when it already stands there, and carries z over because the
    // layout owns only x and y.
    if (local.x != wanted.x || local.y != wanted.y) {
        transform().SetLocalPosition(Vector3(wanted, local.z));
    }
    _writtenLocal = wanted;
    _hasWritten = true;
}

void RectTransform::Refresh() const {
    Vector2 size;
    Vector2 pivot;
    ParentFrame(size, pivot);
    Vector2 reference = AnchorReference(size, pivot);
    Adopt(reference);
    Write(reference);
}

void RectTransform::ApplyLayout(Vector2 parentSize, Vector2 parentPivot) const {
    Vector2 reference = AnchorReference(parentSize, parentPivot);
    Adopt(reference);
    Write(reference);
}

// The first Refresh measures a pending outside move against the old anchors; otherwise it would be
// read relative to the new reference. The second one moves the element, with its anchored position
// unchanged.
void RectTransform::SetAnchorMin(Vector2 anchor) {
    Refresh();
    _anchorMin = anchor;
    Refresh();
}

void RectTransform::SetAnchorMax(Vector2 anchor) {
    Refresh();
    _anchorMax = anchor;
    Refresh();
}

void RectTransform::SetPivot(Vector2 pivot) {
    Refresh();
    _pivot = pivot;
    Refresh();
}

void RectTransform::SetSizeDelta(Vector2 size) {
    Refresh();
    _sizeDelta = size;
    Refresh();
}

Vector2 RectTransform::AnchoredPosition() const {
    Refresh();
    return _anchoredPosition;
}

// Skips Adopt on purpose of the call: the given position replaces whatever x/y the Transform held,
// including an outside move not yet taken over.
void RectTransform::SetAnchoredPosition(Vector2 position) {
    Vector2 size;
    Vector2 pivot;
    ParentFrame(size, pivot);
    _anchoredPosition = position;
    Write(AnchorReference(size, pivot));
}

Vector3 RectTransform::LocalPosition() const {
    Refresh();
    return transform().LocalPosition();
}

void RectTransform::SetLocalPosition(Vector3 position) {
    transform().SetLocalPosition(position);
    Refresh();
}

Vector3 RectTransform::LocalScale() const {
    return transform().LocalScale();
}

void RectTransform::SetLocalScale(Vector3 scale) {
    transform().SetLocalScale(scale);
}

Vector3 RectTransform::Position() const {
    if (Canvas* canvas = RootCanvas()) {
        canvas->Sync();
    }
    Refresh();
    return transform().Position();
}

// The canvas must be in place before the world position is converted to a local one. Refresh then
// finds the changed local x/y and adopts it.
void RectTransform::SetPosition(Vector3 position) {
    if (Canvas* canvas = RootCanvas()) {
        canvas->Sync();
    }
    transform().SetPosition(position);
    Refresh();
}

// The pivot is the local origin: a 100x40 element with pivot (0.5, 0.5) gives X = -50, Y = -20.
Rect RectTransform::GetRect() const {
    Vector2 size = SizeOf(*this);
    return Rect{-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

void RectTransform::PlaceFromRoot() const {
    if (Canvas* canvas = RootCanvas()) {
        canvas->Sync();
    }
    // Every rectangle from the root down must stand where its layout puts it.
    std::array<const RectTransform*, 64> chain;
    size_t count = 0;
    for (const RectTransform* at = this; at != nullptr && count < chain.size(); at = at->ParentRect()) {
        chain[count++] = at;
    }
    for (size_t i = count; i-- > 0;) {
        chain[i]->Refresh();
    }
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    PlaceFromRoot();
    Rect rect = GetRect();
    const Transform& t = transform();
    return {t.TransformPoint(Vector3(rect.X, rect.Y, 0.0f)),
            t.TransformPoint(Vector3(rect.X, rect.Y + rect.Height, 0.0f)),
            t.TransformPoint(Vector3(rect.X + rect.Width, rect.Y + rect.Height, 0.0f)),
            t.TransformPoint(Vector3(rect.X + rect.Width, rect.Y, 0.0f))};
}

// Taking the extremes of all four corners keeps the box right for rotated or mirrored elements,
// whose first corner need not be the lowest.
Rect RectTransform::ScreenRect() const {
    auto corners = GetWorldCorners();
    Vector2 min(corners[0].x, corners[0].y);
    Vector2 max = min;
    for (const Vector3& corner : corners) {
        min = glm::min(min, Vector2(corner.x, corner.y));
        max = glm::max(max, Vector2(corner.x, corner.y));
    }
    return Rect{min.x, min.y, max.x - min.x, max.y - min.y};
}

} // namespace engine::ui
