/*
 * Builds a scene's container, fills it from the installers and injects the scene's components,
 * then drives its initialisation and disposal. Both installer lists finish before the first
 * injection, so a component can depend on a binding from either list. A standard exception stops
 * just the installer or component that raised it: it is logged and the loop goes on.
 */
#include "engine/di/SceneContext.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/di/ComponentInjectors.h"

namespace engine::di {

namespace {

IInstaller* Target(const std::shared_ptr<AssetInstaller>& installer) {
    return installer.get();
}
IInstaller* Target(const Ref<ComponentInstaller>& installer) {
    return installer.getOrNull();
}

template <class List> void RunInstallers(const List& installers, Container& container, const char* kind) {
    for (size_t i = 0; i < installers.size(); ++i) {
        IInstaller* installer = Target(installers[i]);
        if (!installer) {
            Log::Error(Log::Format("SceneContext: {0} {1} is missing; its bindings are not made.", kind, i));
            continue;
        }
        // Nothing here undoes the bindings an installer made before it threw.
        try {
            installer->InstallBindings(container);
        } catch (const std::exception& error) {
            Log::Error(Log::Format("SceneContext: {0} {1} ({2}) failed: {3}", kind, i,
                                   TypeName(typeid(*installer)), error.what()));
        }
    }
}

} // namespace

void SceneContext::Compose(Scene& scene) {
    _container = std::make_unique<Container>();
    RunInstallers(AssetInstallers, *_container, "asset installer");
    RunInstallers(Installers, *_container, "installer");
    // Objects made while injecting (none normally) are left to their own creator.
    size_t count = scene.Objects().size();
    for (size_t i = 0; i < count; ++i) {
        GameObject& object = *scene.Objects()[i];
        // The component count is read again on each pass, unlike the object count, so a component
        // that injection adds to this object is injected too. Indices stay usable if the list
        // grows.
        for (size_t c = 0; c < object.Components().size(); ++c) {
            Component& component = *object.Components()[c];
            if (component.IsDestroyRequested()) {
                continue;
            }
            try {
                ComponentInjectors::Inject(*_container, component);
            } catch (const std::exception& error) {
                // Waking without its dependencies would touch null references: it is taken out
                // before anything wakes.
                Log::Error(Log::Format("Injecting {0} on '{1}' failed, so it is removed: {2}",
                                       TypeName(typeid(component)), object.Name(), error.what()));
                engine::Destroy(component);
            }
        }
    }
}

void SceneContext::Initialize() {
    if (_container) {
        _container->Initialize();
    }
}

void SceneContext::Dispose() {
    if (_container) {
        _container->Dispose();
        // The reset comes after disposal, so the container still exists while its disposables run;
        // afterwards a second Dispose or a late Initialize does nothing.
        _container.reset();
    }
}

} // namespace engine::di
