#pragma once

#include "engine/services/Haptics.h"
#include "game/Scripts/Utils/SingletonBehaviour.h"

// Short haptic feedback and the player's vibration switch, which lives in the player preferences.
class VibrationManager : public SingletonBehaviour<VibrationManager> {
public:
    static constexpr const char* VibrationKey = "VibrationEnabled";

    // Read from the preferences on every call: a missing key is on, anything but 1 is off.
    bool IsVibrationEnabled() const;
    // Stored and written to disk at once.
    void SetIsVibrationEnabled(bool enabled);

    void Vibrate(engine::services::HapticKind kind);
};
