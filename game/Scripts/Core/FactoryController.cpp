/*
 * Answers what each factory kind costs and earns, and sells its next level. The table in
 * CurrentLevels holds row indices, whereas GetCurrentLevel returns the Level number written in
 * that row, and prices and incomes are looked up by that number. Construct has to run first: until
 * it supplies the ladders, a kind reports level 0, income 0, the largest price and IsMax true.
 * Profit upgrades arrive over the signal bus and change only the multipliers that GetIncome reads.
 */
#include "game/Scripts/Core/FactoryController.h"

#include "engine/core/Log.h"
#include "game/Scripts/Utils/SaturatingMath.h"

FactoryController::FactoryController() : CurrentLevels(std::make_shared<LevelTable>()) {
    for (FactoryType type : {FactoryType::Wood, FactoryType::Rock, FactoryType::Metal}) {
        _multipliers.Set(type, 0.0f);
        CurrentLevels->Set(type, 0);
    }
}

void FactoryController::Construct(FactoryUpgradesConfig& factoryUpgradesConfig,
                                  CoinsController& coinsController, engine::di::SignalBus& signalBus) {
    _factoryUpgradesConfig = &factoryUpgradesConfig;
    _coinsController = &coinsController;
    _data.Set(FactoryType::Wood, factoryUpgradesConfig.WoodConfig());
    _data.Set(FactoryType::Rock, factoryUpgradesConfig.RockConfig());
    _data.Set(FactoryType::Metal, factoryUpgradesConfig.MetalConfig());
    _signalBus = &signalBus;
    // Kept for the life of the container, so upgrades restored at level start reach it.
    _signalBus->Subscribe<Upgrade>(*this, &FactoryController::ApplyUpgrade);
}

const FactoryUpgradeData* FactoryController::Ladder(FactoryType type) const {
    const auto* ladder = _data.Find(type);
    return ladder != nullptr ? ladder->get() : nullptr;
}

size_t FactoryController::RowIndex(FactoryType type) const {
    const FactoryUpgradeData* ladder = Ladder(type);
    const int32_t* stored = CurrentLevels ? CurrentLevels->Find(type) : nullptr;
    const int64_t index = stored != nullptr ? *stored : 0;
    const int64_t rows = ladder != nullptr ? static_cast<int64_t>(ladder->Upgrade.size()) : 0;
    // With 5 rows, a stored 7 gives row 4 and a stored -2 gives row 0. With no rows a non-negative
    // index passes through unchanged, so callers must check for an empty ladder before using the
    // result as a subscript.
    if (index < 0 || (rows > 0 && index >= rows)) {
        // One bit per kind limits the warning to once per kind, since this runs on every level,
        // price and income query.
        if ((_reportedKinds & type) == FactoryType::None) {
            _reportedKinds |= type;
            engine::Log::Warning(engine::Log::Format("[FactoryController] Level index {0} of {1} lies "
                                                     "outside its ladder of {2} rows; using the nearest row.",
                                                     index, ToString(type), rows));
        }
        return index < 0 ? 0 : static_cast<size_t>(rows - 1);
    }
    return static_cast<size_t>(index);
}

int32_t FactoryController::GetCurrentLevel(FactoryType type) const {
    const FactoryUpgradeData* ladder = Ladder(type);
    if (ladder == nullptr || ladder->Upgrade.empty()) {
        return 0;
    }
    return ladder->Upgrade[RowIndex(type)].Level;
}

int64_t FactoryController::PriceOfNextLevel(FactoryType type) const {
    const FactoryUpgradeData* ladder = Ladder(type);
    if (ladder == nullptr) {
        return SaturatingMath::Max;
    }
    // Adds one to the Level number, not to the row index.
    return SaturatingMath::ToInt64(ladder->GetPriceForLevel(GetCurrentLevel(type) + 1));
}

int64_t FactoryController::GetPrice(FactoryType type) const {
    return PriceOfNextLevel(type);
}

int64_t FactoryController::GetIncome(FactoryType type) const {
    const FactoryUpgradeData* ladder = Ladder(type);
    if (ladder == nullptr) {
        return 0;
    }
    const float* multiplier = _multipliers.Find(type);
    const int32_t level = GetCurrentLevel(type);
    // The first row bearing the current Level number decides the income; an empty ladder falls
    // through to 0.
    for (const FactoryUpgrade& row : ladder->Upgrade) {
        if (row.Level == level) {
            // Float arithmetic, as the incomes were balanced with: 90 at +0.3 earns 116, not 117.
            const float income =
                ((multiplier != nullptr ? *multiplier : 0.0f) + 1.0f) * static_cast<float>(row.Income);
            return SaturatingMath::ToInt64(income);
        }
    }
    return 0;
}

bool FactoryController::IsMax(FactoryType type) const {
    const FactoryUpgradeData* ladder = Ladder(type);
    return ladder == nullptr || ladder->IsMaxLevel(GetCurrentLevel(type));
}

bool FactoryController::CanIncreaseLevel(FactoryType type) const {
    const FactoryUpgradeData* ladder = Ladder(type);
    if (ladder == nullptr || _coinsController == nullptr) {
        return false;
    }
    const int32_t* stored = CurrentLevels ? CurrentLevels->Find(type) : nullptr;
    const int64_t index = stored != nullptr ? *stored : 0;
    // The cast to signed matters for an empty ladder: size minus one is then -1 and index 0 is
    // refused, where unsigned arithmetic would wrap to a huge limit. With 5 rows, index 3 may go
    // on and index 4 may not.
    if (index >= static_cast<int64_t>(ladder->Upgrade.size()) - 1) {
        return false;
    }
    if (!_coinsController->CanAfford(PriceOfNextLevel(type))) {
        return false;
    }
    return !IsMax(type);
}

void FactoryController::IncrementLevel(FactoryType type) {
    if (!CanIncreaseLevel(type)) {
        return;
    }
    // The coin subscribers run inside Spend, while the index still names the old row.
    _coinsController->Spend(PriceOfNextLevel(type));
    // Counts on from the clamped row, so a stored -1 moves to row 1. The write goes into the
    // shared table, so whoever else holds that table sees the new level at once.
    CurrentLevels->Set(type, static_cast<int32_t>(RowIndex(type) + 1));
    // Raised after the write, so handlers that query this controller get the new level, price and
    // income.
    if (LevelChanged.HasHandlers()) {
        LevelChanged.Invoke(type);
    }
}

void FactoryController::ApplyUpgrade(const Upgrade& upgrade) {
    FactoryType type = FactoryType::None;
    switch (upgrade.Type) {
    case UpgradeType::FactoryProfitWood:
        type = FactoryType::Wood;
        break;
    case UpgradeType::FactoryProfitRock:
        type = FactoryType::Rock;
        break;
    case UpgradeType::FactoryProfitMetal:
        type = FactoryType::Metal;
        break;
    default:
        return;
    }
    // Upgrades add up rather than compound: 0.1 and then 0.2 give a factor of 1.3, not 1.32.
    _multipliers[type] += upgrade.Value;
}
