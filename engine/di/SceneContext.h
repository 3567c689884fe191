#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/di/AssetInstaller.h"
#include "engine/di/ComponentInstaller.h"
#include "engine/di/Container.h"

namespace engine {
class Scene;
}

namespace engine::di {

// The scene component that composes its scene's container when the scene opens (see
// SceneComposition): the asset installers run first, then the installer components, each list in
// its order. One per scene.
class SceneContext : public Component {
public:
    static constexpr bool DisallowMultiple = true;

    std::vector<std::shared_ptr<AssetInstaller>> AssetInstallers;
    std::vector<Ref<ComponentInstaller>> Installers;

    // The scene's container from composition until the scene's disposal; null otherwise.
    Container* GetContainer() const { return _container.get(); }

private:
    friend class SceneComposition;

    void Compose(Scene& scene);
    void Initialize();
    void Dispose();

    std::unique_ptr<Container> _container;
};

} // namespace engine::di
