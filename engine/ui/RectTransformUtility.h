#pragma once

#include "engine/core/Vector.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

// Conversions between screen pixels (origin bottom-left, y up) and UI rectangles.
class RectTransformUtility {
public:
    // The screen point in the rectangle's local space (relative to its pivot). Under a screen-space
    // canvas, or without a camera, the screen is the canvas plane; otherwise the camera's ray is met
    // with the rectangle's plane. False (and localPoint untouched) when the ray misses the plane or
    // the rectangle is scaled to nothing.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                   const Camera* camera, Vector2& localPoint);
    // The world point on the screen through the camera; without a camera its x and y.
    static Vector2 WorldToScreenPoint(const Camera* camera, Vector3 worldPoint);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                             const Camera* camera = nullptr);
};

} // namespace engine::ui
