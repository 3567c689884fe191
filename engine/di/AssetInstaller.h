#pragma once

#include "engine/di/IInstaller.h"

namespace engine::di {

// An installer that is a configuration asset (held by shared_ptr, like the other configuration
// assets); a SceneContext lists it.
class AssetInstaller : public IInstaller {};

} // namespace engine::di
