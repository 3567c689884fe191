/*
 * Sizes a canvas to the screen and places its object. The size is the screen size divided by the
 * scale factor, and Place sets that same factor as the local scale, so the two multiply back to
 * screen pixels. Awake adds the canvas to the registry and the destructor removes it.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"

namespace engine::ui {

// Copies the settings only; a copy joins the registry in its own Awake.
Canvas::Canvas(const Canvas& other)
    : Component(other), _renderMode(other._renderMode), _worldCamera(other._worldCamera),
      _sortingOrder(other._sortingOrder) {}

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

float Canvas::ScaleFactor() const {
    return ScaleOf(gameObject().GetComponent<CanvasScaler>());
}

Vector2 Canvas::Size() const {
    return SizeWith(gameObject().GetComponent<CanvasScaler>());
}

Vector2 Canvas::SizeWith(const CanvasScaler* scaler) const {
    // A 1920x1080 screen at factor 1.5 gives 1280x720 canvas units.
    return Vector2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())) /
           ScaleOf(scaler);
}

bool Canvas::IsRoot() const {
    Transform* parent = transform().Parent();
    // Looks at the direct parent only.
    return parent == nullptr || parent->gameObject().GetComponent<RectTransform>() == nullptr;
}

void Canvas::Sync() {
    // A nested canvas is laid out by its parent, so its transform must be left alone.
    if (!IsRoot()) {
        return;
    }
    if (RectTransform* rect = gameObject().GetComponent<RectTransform>()) {
        Place(*rect, gameObject().GetComponent<CanvasScaler>());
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
