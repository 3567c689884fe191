#include "game/Scripts/Configs/FactoryUpgradesConfig.h"

#include "game/Scripts/Configs/ConfigFile.h"

namespace {
// A factory needs at least its first level's row.
std::shared_ptr<FactoryUpgradeData> ReadLadder(const engine::json::Node& node, const char* name) {
    auto member = node.Member(name);
    if (!member || member->IsNull()) {
        ConfigFile::Refuse(node, name, "the factory has no level ladder");
    }
    auto ladder = FactoryUpgradeData::FromJson(*member);
    if (ladder->Upgrade.empty()) {
        ConfigFile::Refuse(*member, "Upgrade", "the factory's level ladder has no rows");
    }
    return ladder;
}
} // namespace

std::shared_ptr<FactoryUpgradesConfig> FactoryUpgradesConfig::FromJson(const engine::json::Node& node) {
    // All three arguments have the same type, so swapping two of them would still compile.
    return std::make_shared<FactoryUpgradesConfig>(
        ReadLadder(node, "WoodConfig"), ReadLadder(node, "MetalConfig"), ReadLadder(node, "RockConfig"));
}
