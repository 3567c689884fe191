#pragma once

#include "engine/di/ComponentInstaller.h"

namespace Marrowick::Stonequay::Installers {

// The loading scene's installer: only the scene service.
class SceneInstaller : public engine::di::ComponentInstaller {
public:
    void InstallBindings(engine::di::Container& container) override;
};

} // namespace Marrowick::Stonequay::Installers
