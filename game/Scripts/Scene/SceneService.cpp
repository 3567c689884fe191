#include "game/Scripts/Scene/SceneService.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/async/SceneLoad.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/json/EnumNames.h"

namespace Marrowick::Stonequay::Scene {

engine::async::Task<void> SceneService::LoadSceneAsync(SceneName sceneName) {
    const std::string name = engine::json::EnumToString(sceneName);
    std::shared_ptr<engine::AsyncOperation> operation = engine::SceneManager::LoadSceneAsync(name);
    if (!operation) {
        // The scene manager has said why in the log; without an operation there is nothing to wait for.
        throw std::runtime_error(
            engine::Log::Format("The scene '{0}' could not be loaded: it is not in the build list.", name));
    }
    while (!operation->isDone()) {
        if (_loadingProgressChanged.HasHandlers()) {
            _loadingProgressChanged.Invoke(operation->progress());
        }
        // The load's own wait: it follows the switch that unloads the scene this task began in.
        co_await engine::async::NextLoadFrame(operation);
    }
}

} // namespace Marrowick::Stonequay::Scene
