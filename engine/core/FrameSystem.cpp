/*
 * Keeps the list of frame systems, adding a pointer at most once and ignoring the removal of an
 * unlisted one.
 */
#include "engine/core/FrameSystem.h"

#include <algorithm>

namespace engine {

void FrameSystems::Register(FrameSystem* system) {
    if (std::find(_systems.begin(), _systems.end(), system) == _systems.end()) {
        _systems.push_back(system);
    }
}

void FrameSystems::Unregister(FrameSystem* system) {
    _systems.erase(std::remove(_systems.begin(), _systems.end(), system), _systems.end());
}

} // namespace engine
