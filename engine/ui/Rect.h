#pragma once

#include "engine/core/Vector.h"

namespace engine::ui {

// An axis-aligned rectangle: X, Y is the minimum corner.
struct Rect {
    float X = 0.0f;
    float Y = 0.0f;
    float Width = 0.0f;
    float Height = 0.0f;

    Vector2 Min() const { return {X, Y}; }
    Vector2 Max() const { return {X + Width, Y + Height}; }
    Vector2 Size() const { return {Width, Height}; }
    Vector2 Center() const { return {X + Width * 0.5f, Y + Height * 0.5f}; }
    // Edges included.
    bool Contains(Vector2 point) const {
        return point.x >= X && point.x <= X + Width && point.y >= Y && point.y <= Y + Height;
    }
    bool operator==(const Rect&) const = default;
};

} // namespace engine::ui
