#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/json/Node.h"
#include "game/Scripts/Configs/FactoryUpgrade.h"

// The level ladder of one factory kind, one row per level.
class FactoryUpgradeData {
public:
    std::vector<FactoryUpgrade> Upgrade;

    FactoryUpgradeData() = default;
    explicit FactoryUpgradeData(std::vector<FactoryUpgrade> upgrade) : Upgrade(std::move(upgrade)) {}
    virtual ~FactoryUpgradeData() = default;

    // The Price of the first row with this Level; the largest finite double when none matches,
    // which becomes a price no balance reaches.
    virtual double GetPriceForLevel(int32_t level) const;
    // True when the first row with this Level is the last row; true on an empty ladder.
    virtual bool IsMaxLevel(int32_t level) const;

    static std::shared_ptr<FactoryUpgradeData> FromJson(const engine::json::Node& node);

private:
    // Index of the first row with this Level, or -1.
    int64_t IndexOfLevel(int32_t level) const;
};
