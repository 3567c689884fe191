#pragma once

#include <cstdint>

#include "engine/json/Node.h"

// One level of a factory's upgrade ladder.
struct FactoryUpgrade {
    int32_t Level = 0;
    // Coins paid to reach this level.
    int64_t Price = 0;
    // Coins per delivered unit while the factory is at this level.
    int64_t Income = 0;

    static FactoryUpgrade FromJson(const engine::json::Node& node);
};
