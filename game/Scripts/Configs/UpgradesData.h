/*
 * Keeps the purchasable upgrades in a public list that FromJson fills in data order.
 */
#pragma once

#include <memory>
#include <vector>

#include "engine/json/Node.h"
#include "game/Scripts/Configs/UpgradeEntry.h"

class UpgradesData {
public:
    std::vector<UpgradeEntry> Upgrades;

    static std::shared_ptr<UpgradesData> FromJson(const engine::json::Node& node);
};
