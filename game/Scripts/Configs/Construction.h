#pragma once

#include <cstdint>

#include "engine/json/Node.h"

// A row of ConstructionsData; nothing reads its fields.
struct Construction {
    int32_t TrucksAmount = 0;
    int32_t ConstructionsCount = 0;

    static Construction FromJson(const engine::json::Node& node);
};
