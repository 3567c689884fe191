#pragma once

#include <functional>

// The sound and vibration that answer a purchase: by default the Upgrade sound of the sound-effect
// manager and a medium-impact vibration. Both go through these hooks so tests can watch the order
// of a purchase's effects (or run without the managers); Restore puts the defaults back.
class PurchaseFeedback {
public:
    static std::function<void()> PlayUpgradeSound;
    static std::function<void()> VibrateMediumImpact;

    static void PlayUpgrade();
    static void Vibrate();
    static void Restore();
};
