#pragma once

// A walk over the level's quests in the order the quest panel offers them, with what the authored
// town can give at each point: the plots and the building level cap (raised by modernisation
// milestones) bound the buildings built or raised, the shop's rows bound the upgrade quests, the
// ladders bound the factory levels, and the two areas bound the unlock quests. Population and
// coins are not bounded: a town at its cap keeps repairing, and every repair pays both.

#include <cstdint>
#include <string>
#include <vector>

#include "game/Scripts/Configs/FactoryUpgradesConfig.h"
#include "game/Scripts/Configs/MilestonesData.h"
#include "game/Scripts/Configs/QuestsData.h"
#include "game/Scripts/Configs/UpgradesData.h"

namespace towntest {

struct LevelTables {
    const QuestsData* Quests = nullptr;
    const MilestonesData* Milestones = nullptr;
    const UpgradesData* Upgrades = nullptr;
    const FactoryUpgradesConfig* Ladders = nullptr;
    int32_t Plots = 0;
    int32_t Chapters = 3;
};

// Every quest the walk finds out of reach, and every chapter or milestone that breaks the panel's
// rules, one line each ("chapter 2: 7 quests, not a multiple of 3"); empty when all is well.
std::vector<std::string> WalkQuests(const LevelTables& level);

} // namespace towntest
