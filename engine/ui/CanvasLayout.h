#pragma once

#include <array>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/core/Vector.h"

namespace engine::ui {

class Canvas;
class Graphic;

// One graphic as the screen shows it this frame.
struct UiElement {
    Graphic* Target = nullptr;
    Canvas* Owner = nullptr; // the root canvas it is drawn on
    // Screen pixels (origin bottom-left, y up): bottom-left, top-left, top-right, bottom-right.
    std::array<Vector2, 4> Corners{};
    // The graphic's local space (relative to its pivot) to screen pixels.
    glm::mat4 LocalToScreen{1.0f};
    // Product of the CanvasGroup alphas above it (the graphic's own colour alpha not included).
    float GroupAlpha = 1.0f;
    // False when a CanvasGroup above it lets pointers through.
    bool BlocksRaycasts = true;
};

// The layout pass: lays out every active root canvas for the current screen (canvas placement,
// every RectTransform from the top down) and lists the graphics of active objects in drawing
// order: camera canvases, then overlay canvases, each by SortingOrder then waking order, and
// within a canvas parents before children and siblings in order. Later elements are drawn over
// earlier ones; pointers hit them first. The event system builds it once per frame before it
// delivers pointer events; a drawing front-end rebuilds it before drawing.
class CanvasLayout {
public:
    static const std::vector<UiElement>& Build();
    // The list of the last Build; its pointers are good until the end of the frame it was built in.
    static const std::vector<UiElement>& Elements() { return _elements; }
    // Forgets the list (a scene is going away).
    static void Clear() { _elements.clear(); }
    // The topmost raycast-target element of the last Build containing the screen point, or nullptr.
    static const UiElement* HitTest(Vector2 screenPoint);

private:
    static inline std::vector<UiElement> _elements;
    static inline std::vector<Canvas*> _canvases;
};

} // namespace engine::ui
