#pragma once

#include <cstdint>

#include "engine/json/Node.h"

// A row of ConstructionsData; nothing reads its fields.
struct Construction {
    int32_t TrucksAmount = 0;
    int32_t ConstructionsCount = 0;

    // Far above the plots of any town; a larger count in the file is a slip.
    static constexpr int32_t MaxConstructionsCount = 1000;

    static Construction FromJson(const engine::json::Node& node);
};
