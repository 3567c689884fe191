#pragma once

#include <cstdint>
#include <string>

#include "engine/json/Node.h"
#include "game/Scripts/Configs/UpgradeType.h"

// One purchasable upgrade.
struct UpgradeEntry {
    std::string Name;
    std::string Description;
    int64_t Price = 0;
    // Size of the effect, carried by the Upgrade signal.
    float Value = 0.0f;
    UpgradeType Type = UpgradeType::TrucksCapacity;
    // Persistent id: kept in the saved set of bought upgrades.
    int32_t Index = 0;

    static UpgradeEntry FromJson(const engine::json::Node& node);
};
