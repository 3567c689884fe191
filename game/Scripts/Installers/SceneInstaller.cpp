/*
 * Registers the scene service in the container under its interfaces, the one binding this
 * installer adds.
 */
#include "game/Scripts/Installers/SceneInstaller.h"

#include "engine/di/Container.h"
#include "game/Scripts/Scene/SceneService.h"

namespace Marrowick::Stonequay::Installers {

void SceneInstaller::InstallBindings(engine::di::Container& container) {
    container.BindInterfacesTo<Scene::SceneService>();
}

} // namespace Marrowick::Stonequay::Installers
