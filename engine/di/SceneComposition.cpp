#include "engine/di/SceneComposition.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/di/SceneContext.h"

namespace engine::di {

void SceneComposition::Install() {
    SceneHooks& hooks = SceneManager::Hooks();
    hooks.Compose = &SceneComposition::Compose;
    hooks.Initialize = &SceneComposition::Initialize;
    hooks.Dispose = &SceneComposition::Dispose;
}

SceneContext* SceneComposition::FindContext(Scene& scene, bool reportExtra) {
    SceneContext* found = nullptr;
    for (const auto& object : scene.Objects()) {
        for (SceneContext* context : object->GetComponents<SceneContext>()) {
            if (!found) {
                found = context;
            } else {
                if (reportExtra) {
                    Log::Error(Log::Format("Scene '{0}' has more than one SceneContext; only the first on '{1}' is used.",
                                           scene.Name(), found->Name()));
                }
                return found;
            }
        }
    }
    return found;
}

void SceneComposition::Compose(Scene& scene) {
    if (SceneContext* context = FindContext(scene, true)) {
        context->Compose(scene);
    }
}

void SceneComposition::Initialize(Scene& scene) {
    if (SceneContext* context = FindContext(scene)) {
        context->Initialize();
    }
}

void SceneComposition::Dispose(Scene& scene) {
    if (SceneContext* context = FindContext(scene)) {
        context->Dispose();
    }
}

} // namespace engine::di
