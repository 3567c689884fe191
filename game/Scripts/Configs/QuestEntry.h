#pragma once

#include <cstdint>
#include <string>

#include "engine/json/Node.h"
#include "game/Scripts/Configs/QuestType.h"

struct QuestEntry {
    int32_t Chapter = 0;
    // The quest's text as shown.
    std::string Quest;
    // Target amount of progress.
    int32_t Value = 0;
    // Coins paid on completion.
    int64_t Reward = 0;
    QuestType Type = QuestType::UnlockFactory;
    // Persistent id: kept in the saved set of completed quests and sent as the quest number.
    int32_t Index = 0;

    static QuestEntry FromJson(const engine::json::Node& node);
};
