/*
 * Ties each kind of quest progress to a number and a text name. The name table serves
 * JsonEnumNames, and ToString turns a value back into text.
 */
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/json/EnumNames.h"

// What counts as progress of a quest.
enum class QuestType : int32_t {
    // A zero-initialised QuestType means this kind, not None.
    UnlockFactory = 0,
    UpgradeFactoryWood = 1,
    UpgradeFactoryRock = 2,
    UpgradeFactoryMetal = 3,
    UpgradeAllFactories = 4,
    AddConstruction = 5,
    CompleteBuilding = 6,
    IncreaseTrucksSpeed = 7,
    IncreaseTrucksCapacity = 8,
    EarnMoney = 9,
    // None sits at the end with 10, so test for it by name and not by comparing with 0.
    None = 10,
};

// A new kind needs a row here as well as in the enum.
inline constexpr engine::json::EnumEntry<QuestType> QuestTypeNames[] = {
    {"UnlockFactory", QuestType::UnlockFactory},
    {"UpgradeFactoryWood", QuestType::UpgradeFactoryWood},
    {"UpgradeFactoryRock", QuestType::UpgradeFactoryRock},
    {"UpgradeFactoryMetal", QuestType::UpgradeFactoryMetal},
    {"UpgradeAllFactories", QuestType::UpgradeAllFactories},
    {"AddConstruction", QuestType::AddConstruction},
    {"CompleteBuilding", QuestType::CompleteBuilding},
    {"IncreaseTrucksSpeed", QuestType::IncreaseTrucksSpeed},
    {"IncreaseTrucksCapacity", QuestType::IncreaseTrucksCapacity},
    {"EarnMoney", QuestType::EarnMoney},
    {"None", QuestType::None},
};
// The unnamed argument only lets overload resolution pick this table by type; the span stays valid
// because the array lives for the whole run.
inline std::span<const engine::json::EnumEntry<QuestType>> JsonEnumNames(QuestType) {
    return QuestTypeNames;
}

inline std::string ToString(QuestType value) {
    return engine::json::EnumToString(value);
}
