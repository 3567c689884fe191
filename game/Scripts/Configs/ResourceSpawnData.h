#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/json/Node.h"
#include "game/Scripts/Configs/ResourceSpawnEntry.h"

// A table of construction needs and rewards by area and level.
class ResourceSpawnData {
public:
    std::vector<ResourceSpawnEntry> Entries;

    ResourceSpawnData() = default;
    explicit ResourceSpawnData(std::vector<ResourceSpawnEntry> entries) : Entries(std::move(entries)) {}

    // The first row, in list order, for this area and level; nullptr when none matches.
    const ResourceSpawnEntry* FindEntry(FactoryType area, int32_t buildingLevel) const;

    static std::shared_ptr<ResourceSpawnData> FromJson(const engine::json::Node& node);
};
