/*
 * Fills the two unlock thresholds from JSON, starting from an object whose thresholds are both 0.
 */
#include "game/Scripts/Configs/FactoriesUnlockData.h"

std::shared_ptr<FactoriesUnlockData> FactoriesUnlockData::FromJson(const engine::json::Node& node) {
    auto data = std::make_shared<FactoriesUnlockData>();
    node.Read("UnlockRock", data->_unlockRock);
    node.Read("UnlockMetal", data->_unlockMetal);
    return data;
}
