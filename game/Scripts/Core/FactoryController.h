#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Event.h"
#include "engine/core/OrderedMap.h"
#include "engine/di/SignalBus.h"
#include "game/Scripts/Configs/FactoryType.h"
#include "game/Scripts/Configs/FactoryUpgradeData.h"
#include "game/Scripts/Configs/FactoryUpgradesConfig.h"
#include "game/Scripts/Core/CoinsController.h"
#include "game/Scripts/Core/Upgrade.h"

// The level of each factory on its upgrade ladder: the level shown, the price of the next one,
// the income per delivered unit, and buying the next level. Also applies the profit upgrades.
class FactoryController {
public:
    using LevelTable = engine::OrderedMap<FactoryType, int32_t>;

    FactoryController();

    void Construct(FactoryUpgradesConfig& factoryUpgradesConfig, CoinsController& coinsController,
                   engine::di::SignalBus& signalBus);

    // The Level number of the kind's current row.
    int32_t GetCurrentLevel(FactoryType type) const;
    // The price of the next level; 9223372036854775807 when the ladder has no such level.
    int64_t GetPrice(FactoryType type) const;
    // Coins per delivered unit at the current level, the profit multiplier applied.
    int64_t GetIncome(FactoryType type) const;
    bool IsMax(FactoryType type) const;
    bool CanIncreaseLevel(FactoryType type) const;
    void IncrementLevel(FactoryType type);
    void ApplyUpgrade(const Upgrade& upgrade);

    // The row index each kind has reached. The level start swaps in the saved table, which every
    // level-up then writes to directly.
    std::shared_ptr<LevelTable> CurrentLevels;
    // Raised after a kind's level has gone up.
    engine::Event<FactoryType> LevelChanged;

private:
    // The kind's row index, kept inside its ladder (a save made against another ladder can hold
    // a missing kind or an index past the end).
    size_t RowIndex(FactoryType type) const;
    const FactoryUpgradeData* Ladder(FactoryType type) const;
    int64_t PriceOfNextLevel(FactoryType type) const;

    FactoryUpgradesConfig* _factoryUpgradesConfig = nullptr;
    CoinsController* _coinsController = nullptr;
    engine::di::SignalBus* _signalBus = nullptr;
    engine::OrderedMap<FactoryType, std::shared_ptr<FactoryUpgradeData>> _data;
    engine::OrderedMap<FactoryType, float> _multipliers;
    // Kinds whose out-of-ladder index was already reported.
    mutable FactoryType _reportedKinds = FactoryType::None;
};
