#pragma once

#include "game/Scripts/Configs/UpgradeType.h"

// Signal: an upgrade was bought (or restored at level start); each handler makes its effect.
struct Upgrade {
    float Value = 0.0f;
    UpgradeType Type = UpgradeType::TrucksCapacity;
};
