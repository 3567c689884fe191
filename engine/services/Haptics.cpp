#include "engine/services/Haptics.h"

#include <cstddef>

namespace engine::services {

void Haptics::Play(HapticKind kind, bool allowFallbackVibration, bool allowGamepadRumble,
                   const Component* host, int controllerId) {
    // Bounded so a long session cannot grow it without end; tests read far fewer.
    constexpr size_t MaxKept = 1024;
    if (_requests.size() >= MaxKept) {
        _requests.erase(_requests.begin());
    }
    _requests.push_back({kind, allowFallbackVibration, allowGamepadRumble, host, controllerId});
}

} // namespace engine::services
