#pragma once

#include "engine/core/Object.h"
#include "engine/di/IInstaller.h"

namespace engine::di {

// An installer that is a configuration asset; a SceneContext lists it.
class AssetInstaller : public Object, public IInstaller {};

} // namespace engine::di
