#pragma once

#include <cstdint>

#include "engine/json/Node.h"

struct MilestoneEntry {
    int32_t Chapter = 0;
    // 1 to 3 within a chapter.
    int32_t Milestone = 0;
    // Coins paid on completion, unless IsModernization.
    int64_t Reward = 0;
    // Completing the milestone raises the building level cap by one instead of paying Reward.
    bool IsModernization = false;

    static MilestoneEntry FromJson(const engine::json::Node& node);
};
