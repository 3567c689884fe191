#pragma once

#include <cstdint>

#include "engine/json/Node.h"
#include "game/Scripts/Configs/FactoryType.h"

// One row of needs and reward of a construction job.
struct ResourceSpawnEntry {
    // Matched against the most advanced unlocked area, not the construction's own area.
    FactoryType AreaUnlocked = FactoryType::None;
    // NewBuildings: the level the construction is raised to; Repairing: the level it is repaired at.
    int32_t BuildingLevel = 0;
    int32_t WoodMin = 0;
    int32_t WoodMax = 0;
    int32_t RocksMin = 0;
    int32_t RocksMax = 0;
    int32_t MetalMin = 0;
    int32_t MetalMax = 0;
    // Population added when the job completes; older data stores it as "Population".
    int64_t Reward = 0;

    static ResourceSpawnEntry FromJson(const engine::json::Node& node);
};
