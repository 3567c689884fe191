#pragma once

namespace Marrowick::Stonequay::Scene {

class SceneConstants {
public:
    SceneConstants() = delete;

    // An asynchronous load reports this much until its scene is activated.
    static constexpr float MaxLoadingProgress = 0.9f;
};

} // namespace Marrowick::Stonequay::Scene
