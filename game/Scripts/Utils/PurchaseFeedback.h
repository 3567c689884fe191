#pragma once

#include <functional>

// The sound and vibration that answer a purchase. The sound-effect manager (the Upgrade sound)
// and the vibration manager (medium impact) are reached through these hooks, so a purchase works,
// silently, where they are absent, and tests can observe the order of effects.
class PurchaseFeedback {
public:
    static inline std::function<void()> PlayUpgradeSound;
    static inline std::function<void()> VibrateMediumImpact;

    static void PlayUpgrade() {
        if (PlayUpgradeSound) {
            PlayUpgradeSound();
        }
    }
    static void Vibrate() {
        if (VibrateMediumImpact) {
            VibrateMediumImpact();
        }
    }
};
