/*
 * Loads a factory's upgrade ladder and answers price and last-level questions by searching it for
 * the first row with a given level.
 */
#include "game/Scripts/Configs/FactoryUpgradeData.h"

#include <limits>

FactoryUpgrade FactoryUpgrade::FromJson(const engine::json::Node& node) {
    FactoryUpgrade row;
    node.Read("Level", row.Level);
    node.Read("Price", row.Price);
    node.Read("Income", row.Income);
    return row;
}

// Searches by the Level field, not by position, so levels need not start at 0 or be contiguous.
// With duplicates the earlier row wins.
int64_t FactoryUpgradeData::IndexOfLevel(int32_t level) const {
    for (std::size_t i = 0; i < Upgrade.size(); ++i) {
        if (Upgrade[i].Level == level) {
            return static_cast<int64_t>(i);
        }
    }
    return -1;
}

double FactoryUpgradeData::GetPriceForLevel(int32_t level) const {
    int64_t index = IndexOfLevel(level);
    if (index < 0) {
        return std::numeric_limits<double>::max();
    }
    return static_cast<double>(Upgrade[static_cast<std::size_t>(index)].Price);
}

bool FactoryUpgradeData::IsMaxLevel(int32_t level) const {
    // With levels 1, 2, 3, level 3 has index 2 and 3 - 1 = 2, so it is the last; unknown level 4
    // gives -1, which is not 2. On an empty ladder both sides are -1.
    return IndexOfLevel(level) == static_cast<int64_t>(Upgrade.size()) - 1;
}

std::shared_ptr<FactoryUpgradeData> FactoryUpgradeData::FromJson(const engine::json::Node& node) {
    auto data = std::make_shared<FactoryUpgradeData>();
    if (auto rows = node.Member("Upgrade"); rows && !rows->IsNull()) {
        for (const auto& element : rows->Elements()) {
            data->Upgrade.push_back(FactoryUpgrade::FromJson(element));
        }
    }
    return data;
}
