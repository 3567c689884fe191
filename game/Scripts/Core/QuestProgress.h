#pragma once

#include "game/Scripts/Configs/QuestType.h"

// Signal: progress of the given kind for the quest panel (an amount of coins, buildings, ...).
struct QuestProgress {
    float Value = 0.0f;
    QuestType Type = QuestType::None;
};
