/*
 * Keeps the vibration switch as 1 or 0 in the player preferences and plays a haptic only when the
 * stored value, read at each request, is 1.
 */
#include "game/Scripts/Utils/VibrationManager.h"

#include "engine/core/PlayerPrefs.h"

bool VibrationManager::IsVibrationEnabled() const {
    return engine::PlayerPrefs::GetInt(VibrationKey, 1) == 1;
}

void VibrationManager::SetIsVibrationEnabled(bool enabled) {
    engine::PlayerPrefs::SetInt(VibrationKey, enabled ? 1 : 0);
    engine::PlayerPrefs::Save();
}

void VibrationManager::Vibrate(engine::services::HapticKind kind) {
    if (IsVibrationEnabled()) {
        engine::services::Haptics::Play(kind, false, false, nullptr, -1);
    }
}
