/*
 * Groups one upgrade ladder per factory kind, shared with whoever reads them through the getters.
 * FromJson or the three-pointer constructor fills it, and no setter replaces a ladder afterwards.
 */
#pragma once

#include <memory>

#include "engine/json/Node.h"
#include "game/Scripts/Configs/FactoryUpgradeData.h"

// The level ladders of the three factories.
class FactoryUpgradesConfig {
public:
    // Leaves all three ladders null, so readers of a default-built config must check before use.
    FactoryUpgradesConfig() = default;
    // The arguments share one type, so swapping two still compiles; the order is wood, metal,
    // rock.
    FactoryUpgradesConfig(std::shared_ptr<FactoryUpgradeData> woodConfig,
                          std::shared_ptr<FactoryUpgradeData> metalConfig,
                          std::shared_ptr<FactoryUpgradeData> rockConfig)
        : _woodConfig(std::move(woodConfig)), _metalConfig(std::move(metalConfig)),
          _rockConfig(std::move(rockConfig)) {}

    // The getters return references to members: copy the pointer to keep a ladder beyond the
    // config's lifetime.
    const std::shared_ptr<FactoryUpgradeData>& WoodConfig() const { return _woodConfig; }
    const std::shared_ptr<FactoryUpgradeData>& MetalConfig() const { return _metalConfig; }
    const std::shared_ptr<FactoryUpgradeData>& RockConfig() const { return _rockConfig; }

    static std::shared_ptr<FactoryUpgradesConfig> FromJson(const engine::json::Node& node);

private:
    std::shared_ptr<FactoryUpgradeData> _woodConfig;
    std::shared_ptr<FactoryUpgradeData> _metalConfig;
    std::shared_ptr<FactoryUpgradeData> _rockConfig;
};
