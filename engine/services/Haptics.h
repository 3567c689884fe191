#pragma once

#include <vector>

namespace engine {
class Component;
}

namespace engine::services {

enum class HapticKind {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
    None,
};

// One request, as it was asked for.
struct HapticRequest {
    HapticKind Kind;
    bool AllowFallbackVibration;
    bool AllowGamepadRumble;
    const Component* Host; // a component lent for the library's own routines, or none
    int ControllerId;      // -1: the default controller

    bool operator==(const HapticRequest&) const = default;
};

// Stand-in for the haptics library: there is no motor on the desktop, so it keeps what was asked.
class Haptics {
public:
    static void Play(HapticKind kind, bool allowFallbackVibration = true, bool allowGamepadRumble = true,
                     const Component* host = nullptr, int controllerId = -1);

    static const std::vector<HapticRequest>& Requests() { return _requests; }
    static void ClearRequests() { _requests.clear(); }

private:
    static inline std::vector<HapticRequest> _requests;
};

} // namespace engine::services
