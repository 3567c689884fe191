/*
 * Routes the three scene hooks to the SceneContext that comes first in the scene's order of
 * objects and components. Every hook call searches the scene again and no pointer is kept, so
 * nothing here can outlive a scene. A scene without a context passes through each hook unchanged.
 */
#include "engine/di/SceneComposition.h"

#include <vector>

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

namespace {

// Also sees a context that the unloading scene has already torn down (it exists until the drop).
std::vector<SceneContext*> ContextsOf(Scene& scene) {
    std::vector<SceneContext*> found;
    for (const auto& object : scene.Objects()) {
        for (const auto& component : object->Components()) {
            // The cast also matches classes derived from SceneContext, and the pointers collected
            // are borrowed from the scene's own components.
            if (auto* context = dynamic_cast<SceneContext*>(component.get())) {
                found.push_back(context);
            }
        }
    }
    return found;
}

} // namespace

SceneContext* SceneComposition::FindContext(Scene& scene, bool reportExtra) {
    std::vector<SceneContext*> contexts = ContextsOf(scene);
    if (contexts.empty()) {
        return nullptr;
    }
    if (reportExtra && contexts.size() > 1) {
        Log::Error(Log::Format("Scene '{0}' has {1} SceneContexts; only the one on '{2}' is used.",
                               scene.Name(), contexts.size(), contexts.front()->Name()));
    }
    return contexts.front();
}

void SceneComposition::Compose(Scene& scene) {
    // Composing is the one step that asks for the report, so extra contexts are not logged again
    // when the scene initialises and unloads.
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
