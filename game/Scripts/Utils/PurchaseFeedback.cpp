/*
 * Routes the purchase sound and vibration through two replaceable hooks. The managers are looked
 * up when a hook runs, not when it is assigned, so the defaults can be set at static
 * initialisation, before any scene exists.
 */
#include "game/Scripts/Utils/PurchaseFeedback.h"

#include "engine/services/Haptics.h"
#include "game/Plugins/SoundManager/GameSound.h"
#include "game/Plugins/SoundManager/SoundManager.h"
#include "game/Scripts/Utils/VibrationManager.h"

namespace {

void PlayUpgradeSoundOfTheManager() {
    Quietwell::SoundManager::Instance()->PlaySound(Quietwell::GameSound::Upgrade);
}

void VibrateThroughTheManager() {
    VibrationManager::Instance()->Vibrate(engine::services::HapticKind::MediumImpact);
}

} // namespace

std::function<void()> PurchaseFeedback::PlayUpgradeSound = PlayUpgradeSoundOfTheManager;
std::function<void()> PurchaseFeedback::VibrateMediumImpact = VibrateThroughTheManager;

void PurchaseFeedback::PlayUpgrade() {
    // Calling an empty std::function throws, so a hook set to null is skipped and simply turns its
    // effect off.
    if (PlayUpgradeSound) {
        PlayUpgradeSound();
    }
}

void PurchaseFeedback::Vibrate() {
    if (VibrateMediumImpact) {
        VibrateMediumImpact();
    }
}

void PurchaseFeedback::Restore() {
    PlayUpgradeSound = PlayUpgradeSoundOfTheManager;
    VibrateMediumImpact = VibrateThroughTheManager;
}
