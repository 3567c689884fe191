#pragma once

#include <array>
#include <cstdint>

#include <glm/mat4x4.hpp>

#include "engine/core/Vector.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiComponent.h"

namespace engine::ui {

class Canvas;

// The layout of a UI element, a component beside the object's engine::Transform. The Transform
// keeps the hierarchy, rotation, scale and the local position that drawing and hit-testing use;
// this component places the element inside its parent's rectangle:
//   size   = parent size * (AnchorMax - AnchorMin) + SizeDelta
//   pivot  at AnchoredPosition from the anchor reference point (the point at Pivot between the
//          anchor corners in the parent's rectangle)
// and keeps the Transform's local x/y at that point. AnchoredPosition is what stays when the
// parent's size changes (a new screen size); a write to the Transform's local position (code or a
// tween of the Transform) is taken over as a new anchored position at the next read or layout pass.
// A RectTransform added to an object starts from where its Transform already is.
//
// The parent is the nearest parent object's RectTransform; an element with none is a root: with a
// Canvas on its object it is the screen-sized canvas rectangle, otherwise its size is SizeDelta.
// Under a screen-space canvas world coordinates are screen pixels (origin bottom-left, y up).
class RectTransform : public UiComponent {
public:
    static constexpr bool DisallowMultiple = true;

    RectTransform() : UiComponent(Kind::Rect) {}
    RectTransform(const RectTransform& other) = default;

    Vector2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vector2 anchor);
    Vector2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vector2 anchor);
    Vector2 Pivot() const { return _pivot; }
    void SetPivot(Vector2 pivot);
    // The size relative to the anchors (the full size when the anchors meet at one point).
    Vector2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vector2 size);
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);

    // The object's Transform, kept in step with the layout.
    Vector3 LocalPosition() const;
    void SetLocalPosition(Vector3 position);
    Vector3 LocalScale() const;
    void SetLocalScale(Vector3 scale);
    Vector3 Position() const;
    void SetPosition(Vector3 position);

    // The rectangle in its own local space, relative to its pivot.
    Rect GetRect() const;
    // Places the root canvas and every rectangle from the root down to this one for the current
    // screen, as the world corners and screen conversions need them.
    void PlaceFromRoot() const;
    // World-space corners: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    // The smallest screen rectangle around the corners (for elements under a screen-space canvas).
    Rect ScreenRect() const;

    // The parent's RectTransform, or nullptr for a root.
    RectTransform* ParentRect() const { return Lookups().Parent; }
    // The root canvas above (or on) this element, or nullptr.
    Canvas* RootCanvas() const;

    // Layout pass: place the Transform from the parent's size and pivot (used top-down by the canvas
    // layout so no element walks up its parents).
    void ApplyLayout(Vector2 parentSize, Vector2 parentPivot) const;
    Vector2 SizeIn(Vector2 parentSize) const { return parentSize * (_anchorMax - _anchorMin) + _sizeDelta; }

private:
    // The parent's rectangle and the canvas on this object, kept until a UI component, canvas or
    // scaler is made or destroyed or the hierarchy changes (a copy looks them up afresh).
    struct Found {
        Found() = default;
        Found(const Found&) {}
        Found& operator=(const Found&) {
            Made = false;
            return *this;
        }
        RectTransform* Parent = nullptr;
        Canvas* OwnCanvas = nullptr;
        uint64_t UiVersion = 0;
        uint64_t HierarchyVersion = 0;
        bool Made = false;
    };
    const Found& Lookups() const;
    bool LookupsStand() const;

    Vector2 AnchorReference(Vector2 parentSize, Vector2 parentPivot) const;
    void ParentFrame(Vector2& size, Vector2& pivot) const;
    void Adopt(Vector2 reference) const;
    void Write(Vector2 reference) const;
    void Refresh() const;

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _sizeDelta{100.0f, 100.0f};
    mutable Vector2 _anchoredPosition{0.0f, 0.0f};
    // The local x/y last written to the Transform; a different value there was written by someone else.
    mutable Vector2 _writtenLocal{0.0f, 0.0f};
    mutable bool _hasWritten = false;
    mutable Found _found;
};

} // namespace engine::ui
