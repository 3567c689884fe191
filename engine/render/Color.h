#pragma once

#include <glm/vec4.hpp>

namespace engine {

// Linear RGBA, each channel 0..1 (r, g, b, a).
using Color = glm::vec4;

namespace Colors {
inline constexpr Color White{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Clear{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Color Red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Gray{0.5f, 0.5f, 0.5f, 1.0f};
} // namespace Colors

} // namespace engine
