#pragma once

#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "game/Scripts/Scene/SceneName.h"

namespace Marrowick::Stonequay::Scene {

// Scene loading for the game's own flows.
class ISceneService {
public:
    virtual ~ISceneService() = default;

    // Raised once per frame while a load runs, with the engine's progress (0 to 1).
    virtual engine::Event<float>& LoadingProgressChanged() = 0;
    // Replaces every open scene; the task completes when the load is done, also when it began in
    // the scene the load replaces. Fails when the scene cannot be loaded.
    virtual engine::async::Task<void> LoadSceneAsync(SceneName sceneName) = 0;
};

} // namespace Marrowick::Stonequay::Scene
