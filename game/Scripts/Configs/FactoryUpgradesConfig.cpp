/*
 * Assembles the wood, metal and rock ladders from three members of one JSON node.
 */
#include "game/Scripts/Configs/FactoryUpgradesConfig.h"

namespace {
std::shared_ptr<FactoryUpgradeData> ReadLadder(const engine::json::Node& node, const char* name) {
    auto member = node.Member(name);
    if (!member || member->IsNull()) {
        // An empty ladder stands in for an absent or null one; it counts every level as the last.
        return std::make_shared<FactoryUpgradeData>();
    }
    return FactoryUpgradeData::FromJson(*member);
}
} // namespace

std::shared_ptr<FactoryUpgradesConfig> FactoryUpgradesConfig::FromJson(const engine::json::Node& node) {
    // All three arguments have the same type, so swapping two of them would still compile.
    return std::make_shared<FactoryUpgradesConfig>(
        ReadLadder(node, "WoodConfig"), ReadLadder(node, "MetalConfig"), ReadLadder(node, "RockConfig"));
}
