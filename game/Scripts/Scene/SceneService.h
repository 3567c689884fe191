/*
 * Implements scene loading behind the injected interface and owns the progress event.
 */
#pragma once

#include "engine/di/Injection.h"
#include "game/Scripts/Scene/ISceneService.h"

namespace Marrowick::Stonequay::Scene {

class SceneService : public ISceneService {
public:
    using Interfaces = engine::di::Interfaces<ISceneService>;

    engine::Event<float>& LoadingProgressChanged() override { return _loadingProgressChanged; }
    engine::async::Task<void> LoadSceneAsync(SceneName sceneName) override;

private:
    // Handed out by reference, so subscribers may use it only while the service exists.
    engine::Event<float> _loadingProgressChanged;
};

} // namespace Marrowick::Stonequay::Scene
