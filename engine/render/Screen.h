#pragma once

#include <cstdint>

namespace engine {

// The size of the drawing surface in pixels. The front-end sets it (the window's drawable size, the
// screenshot's size); until then it is a portrait phone screen of DefaultWidth x DefaultHeight.
class Screen {
public:
    static constexpr int32_t DefaultWidth = 1080;
    static constexpr int32_t DefaultHeight = 1920;

    static int32_t Width() { return _width; }
    static int32_t Height() { return _height; }
    // Sizes below 1 pixel are raised to 1.
    static void SetSize(int32_t width, int32_t height);
    static void Reset() { SetSize(DefaultWidth, DefaultHeight); }

private:
    static inline int32_t _width = DefaultWidth;
    static inline int32_t _height = DefaultHeight;
};

} // namespace engine
