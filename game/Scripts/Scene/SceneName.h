#pragma once

#include <cstdint>
#include <span>

#include "engine/json/EnumNames.h"

namespace Marrowick::Stonequay::Scene {

// A scene of the build list: the name is the scene's name, the value its build index.
enum class SceneName : int32_t {
    Loading = 0,
    City = 1,
};

inline constexpr engine::json::EnumEntry<SceneName> SceneNameNames[] = {
    {"Loading", SceneName::Loading},
    {"City", SceneName::City},
};
inline std::span<const engine::json::EnumEntry<SceneName>> JsonEnumNames(SceneName) {
    return SceneNameNames;
}

} // namespace Marrowick::Stonequay::Scene
