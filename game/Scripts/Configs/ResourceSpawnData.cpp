/*
 * Reads the table of construction needs and rewards, and looks rows up by area and level. FromJson
 * keeps the data order, which decides the winner in FindEntry when two rows match.
 */
#include "game/Scripts/Configs/ResourceSpawnData.h"

ResourceSpawnEntry ResourceSpawnEntry::FromJson(const engine::json::Node& node) {
    ResourceSpawnEntry entry;
    node.Read("AreaUnlocked", entry.AreaUnlocked);
    node.Read("BuildingLevel", entry.BuildingLevel);
    node.Read("WoodMin", entry.WoodMin);
    node.Read("WoodMax", entry.WoodMax);
    node.Read("RocksMin", entry.RocksMin);
    node.Read("RocksMax", entry.RocksMax);
    node.Read("MetalMin", entry.MetalMin);
    node.Read("MetalMax", entry.MetalMax);
    // "Population" is tried only when "Reward" was not read, so the newer key wins if a row has
    // both.
    if (!node.Read("Reward", entry.Reward)) {
        node.Read("Population", entry.Reward);
    }
    return entry;
}

const ResourceSpawnEntry* ResourceSpawnData::FindEntry(FactoryType area, int32_t buildingLevel) const {
    for (const auto& entry : Entries) {
        // Both keys must match exactly, with no nearest level: with rows for levels 1 and 3,
        // asking for 2 gives nullptr.
        if (entry.AreaUnlocked == area && entry.BuildingLevel == buildingLevel) {
            // Points into Entries, so adding or removing rows can leave the caller's pointer
            // dangling.
            return &entry;
        }
    }
    return nullptr;
}

std::shared_ptr<ResourceSpawnData> ResourceSpawnData::FromJson(const engine::json::Node& node) {
    auto data = std::make_shared<ResourceSpawnData>();
    if (auto entries = node.Member("Entries"); entries && !entries->IsNull()) {
        for (const auto& element : entries->Elements()) {
            data->Entries.push_back(ResourceSpawnEntry::FromJson(element));
        }
    }
    return data;
}
