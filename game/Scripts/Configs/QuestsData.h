/*
 * Keeps the quest rows in data order; after FromJson no two share an Index.
 */
#pragma once

#include <memory>
#include <vector>

#include "engine/json/Node.h"
#include "game/Scripts/Configs/QuestEntry.h"

class QuestsData {
public:
    std::vector<QuestEntry> Quests;

    static std::shared_ptr<QuestsData> FromJson(const engine::json::Node& node);
};
