#include "game/Scripts/Configs/BuildingsData.h"

namespace {
std::shared_ptr<ResourceSpawnData> ReadTable(const engine::json::Node& node, const char* name) {
    auto member = node.Member(name);
    if (!member || member->IsNull()) {
        return std::make_shared<ResourceSpawnData>();
    }
    return ResourceSpawnData::FromJson(*member);
}
} // namespace

std::shared_ptr<BuildingsData> BuildingsData::FromJson(const engine::json::Node& node) {
    return std::make_shared<BuildingsData>(ReadTable(node, "NewBuildings"), ReadTable(node, "Repairing"));
}
