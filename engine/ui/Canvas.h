#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/render/Camera.h"
#include "engine/render/Registry.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class CanvasScaler;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

// The root of a UI tree: a screen-sized rectangle of Screen size / ScaleFactor canvas units.
// Either way the canvas covers the whole screen (a camera canvas is the camera's view plane), so
// both modes lay out and hit-test alike; overlay canvases are drawn over camera canvases, each
// group by SortingOrder, and every canvas over the 3-D scene.
//
// A root canvas places its own object: pivot at the screen centre, scaled by ScaleFactor, so that
// world coordinates under it are screen pixels. A Canvas on an object under another canvas is
// laid out as a plain element of that one.
class Canvas : public Component {
public:
    using RequiredComponents = engine::Requires<RectTransform>;
    static constexpr bool DisallowMultiple = true;

    Canvas();
    Canvas(const Canvas& other);
    ~Canvas() override;

    // Canvases that have woken and still exist, in the order they woke (nested ones too).
    static const std::vector<Canvas*>& All() { return Registry<Canvas>::All(); }

    ui::RenderMode RenderMode() const { return _renderMode; }
    void SetRenderMode(ui::RenderMode mode) { _renderMode = mode; }
    // The camera of a ScreenSpaceCamera canvas; nullptr (or dead) means none.
    Camera* WorldCamera() const { return _worldCamera.getOrNull(); }
    void SetWorldCamera(Camera* camera) { _worldCamera = camera; }
    int32_t SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int32_t order) { _sortingOrder = order; }

    // Pixels per canvas unit: the CanvasScaler's factor on this object, else 1.
    float ScaleFactor() const;
    // Size in canvas units.
    Vector2 Size() const;
    // Whether this canvas lies under no other rectangle.
    bool IsRoot() const;

    // Places the canvas's object for the current screen size and scale (the layout pass does this
    // every frame).
    void Sync();
    // Sync and Size with the canvas's rectangle and scaler (or nullptr) already found, as the layout
    // keeps them.
    void Place(RectTransform& rect, const CanvasScaler* scaler);
    Vector2 SizeWith(const CanvasScaler* scaler) const;

protected:
    void Awake() override;

private:
    // The rectangle and scaler on its object, kept until a UI component, canvas or scaler is made
    // or destroyed.
    RectTransform* OwnRect() const;
    const CanvasScaler* Scaler() const;
    void FindOwn() const;

    mutable RectTransform* _ownRect = nullptr;
    mutable const CanvasScaler* _scaler = nullptr;
    mutable uint64_t _ownVersion = 0;
    mutable bool _ownFound = false;
    ui::RenderMode _renderMode = ui::RenderMode::ScreenSpaceOverlay;
    Ref<Camera> _worldCamera;
    int32_t _sortingOrder = 0;
};

} // namespace engine::ui
