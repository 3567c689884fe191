#pragma once

#include "engine/core/Component.h"
#include "engine/di/IInstaller.h"

namespace engine::di {

// An installer that is a scene component; a SceneContext lists it.
class ComponentInstaller : public Component, public IInstaller {};

} // namespace engine::di
