#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"

namespace engine::ui {

// Made canvases count as a change before they wake: a rectangle may have found none on the object.
Canvas::Canvas() {
    UiComponent::Changed();
}

Canvas::Canvas(const Canvas& other)
    : Component(other), _renderMode(other._renderMode), _worldCamera(other._worldCamera),
      _sortingOrder(other._sortingOrder) {
    UiComponent::Changed();
}

Canvas::~Canvas() {
    Registry<Canvas>::Remove(this);
    UiComponent::Changed();
}

void Canvas::Awake() {
    Registry<Canvas>::Add(this);
    UiComponent::Changed();
    EventSystem::Instance(); // a canvas is useless without pointer events
    Sync();
}

namespace {
float ScaleOf(const CanvasScaler* scaler) {
    if (scaler != nullptr) {
        return scaler->ScaleFactorFor(
            Vector2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())));
    }
    return 1.0f;
}
} // namespace

void Canvas::FindOwn() const {
    // Something found may be on its way out (its removal is what changes the version).
    if (_ownFound && _ownVersion == UiComponent::Version() &&
        (_ownRect == nullptr || !_ownRect->IsRemoved()) && (_scaler == nullptr || !_scaler->IsRemoved())) {
        return;
    }
    _ownRect = gameObject().GetComponent<RectTransform>();
    _scaler = gameObject().GetComponent<CanvasScaler>();
    _ownVersion = UiComponent::Version();
    _ownFound = true;
}

RectTransform* Canvas::OwnRect() const {
    FindOwn();
    return _ownRect;
}

const CanvasScaler* Canvas::Scaler() const {
    FindOwn();
    return _scaler;
}

float Canvas::ScaleFactor() const {
    return ScaleOf(Scaler());
}

Vector2 Canvas::Size() const {
    return SizeWith(Scaler());
}

Vector2 Canvas::SizeWith(const CanvasScaler* scaler) const {
    // A 1920x1080 screen at factor 1.5 gives 1280x720 canvas units.
    return Vector2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())) /
           ScaleOf(scaler);
}

bool Canvas::IsRoot() const {
    // The rectangle on this object finds the parent's, as the layout does.
    if (const RectTransform* rect = OwnRect()) {
        return rect->ParentRect() == nullptr;
    }
    Transform* parent = transform().Parent();
    return parent == nullptr || parent->gameObject().GetComponent<RectTransform>() == nullptr;
}

void Canvas::Sync() {
    if (!IsRoot()) {
        return;
    }
    if (RectTransform* rect = OwnRect()) {
        Place(*rect, Scaler());
    }
}

void Canvas::Place(RectTransform& rect, const CanvasScaler* scaler) {
    Transform& t = transform();
    float scale = ScaleOf(scaler);
    Vector3 wantedScale(scale, scale, scale);
    // Here and below, a value is written only when it differs, so a frame without changes calls no
    // setter.
    if (t.LocalScale() != wantedScale) {
        t.SetLocalScale(wantedScale);
    }
    if (t.LocalRotation() != QuaternionIdentity()) {
        t.SetLocalRotation(QuaternionIdentity());
    }
    if (rect.Pivot() != Vector2(0.5f, 0.5f)) {
        rect.SetPivot(Vector2(0.5f, 0.5f));
    }
    // With the pivot in the middle, the object sits at half the screen size: (960, 540, 0) for
    // 1920x1080.
    Vector2 centre(static_cast<float>(Screen::Width()) * 0.5f, static_cast<float>(Screen::Height()) * 0.5f);
    Vector3 local = t.LocalPosition();
    if (local.x != centre.x || local.y != centre.y || local.z != 0.0f) {
        rect.SetLocalPosition(Vector3(centre, 0.0f));
    }
}

} // namespace engine::ui
