#pragma once

#include "engine/render/Color.h"

namespace engine {
class Scene;
}

namespace engine::draw {

// A small scene made in code that shows what the drawing front-ends can draw: a camera over a
// ground with a road, two houses, a tower and a tree (boxes, a cylinder, a sphere), a route line,
// and a canvas with a panel holding a title, a "Build" button, a half-filled bar and a hint in a
// group at alpha 0. Clicking the button counts in the title and shows or hides the hint.
// It is the default scene while no game scene is registered, and the drawing tests' fixture.
class DemoScene {
public:
    static constexpr const char* Name = "Demo";

    static constexpr Color Sky{0.55f, 0.75f, 0.92f, 1.0f};
    static constexpr Color Ground{0.36f, 0.60f, 0.30f, 1.0f};
    static constexpr Color Road{0.45f, 0.45f, 0.48f, 1.0f};
    static constexpr Color RedHouse{0.80f, 0.25f, 0.20f, 1.0f};
    static constexpr Color BlueHouse{0.25f, 0.40f, 0.80f, 1.0f};
    static constexpr Color Tower{0.70f, 0.68f, 0.62f, 1.0f};
    static constexpr Color Tree{0.15f, 0.45f, 0.20f, 1.0f};
    static constexpr Color Route{1.00f, 0.80f, 0.10f, 1.0f};
    static constexpr Color Panel{0.16f, 0.22f, 0.32f, 1.0f};
    static constexpr Color Title{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr Color Button{0.90f, 0.55f, 0.20f, 1.0f};
    static constexpr Color BarBack{0.08f, 0.10f, 0.12f, 1.0f};
    static constexpr Color BarFill{0.30f, 0.80f, 0.40f, 1.0f};
    static constexpr Color Hint{1.0f, 0.0f, 1.0f, 1.0f};
    static constexpr float BarAmount = 0.5f;
    // Degrees down from the horizon of the camera at (0, 10, -15).
    static constexpr float CameraPitch = 29.0546f;

    // Fills the scene (a scene builder).
    static void Build(Scene& scene);
};

} // namespace engine::draw
