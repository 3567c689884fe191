/*
 * Keeps the milestone rows in a public list that FromJson fills in data order.
 */
#pragma once

#include <memory>
#include <vector>

#include "engine/json/Node.h"
#include "game/Scripts/Configs/MilestoneEntry.h"

class MilestonesData {
public:
    std::vector<MilestoneEntry> Milestones;

    static std::shared_ptr<MilestonesData> FromJson(const engine::json::Node& node);
};
