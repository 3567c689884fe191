/*
 * Ties each upgrade effect to a number and a text name, used by JsonEnumNames for lookup and by
 * ToString for output.
 */
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/json/EnumNames.h"

// The effect of a purchasable upgrade.
enum class UpgradeType : int32_t {
    // Value 0 is a real effect: there is no "none" entry to stand for an unset type.
    TrucksCapacity = 0,
    TrucksSpeed = 1,
    MoreConstructions = 2,
    FactoryProfitWood = 3,
    FactoryProfitRock = 4,
    FactoryProfitMetal = 5,
};

// Each enum value needs its row here to have a text name.
inline constexpr engine::json::EnumEntry<UpgradeType> UpgradeTypeNames[] = {
    {"TrucksCapacity", UpgradeType::TrucksCapacity},
    {"TrucksSpeed", UpgradeType::TrucksSpeed},
    {"MoreConstructions", UpgradeType::MoreConstructions},
    {"FactoryProfitWood", UpgradeType::FactoryProfitWood},
    {"FactoryProfitRock", UpgradeType::FactoryProfitRock},
    {"FactoryProfitMetal", UpgradeType::FactoryProfitMetal},
};
// The argument's value is ignored; its type alone selects this overload.
inline std::span<const engine::json::EnumEntry<UpgradeType>> JsonEnumNames(UpgradeType) {
    return UpgradeTypeNames;
}

inline std::string ToString(UpgradeType value) {
    return engine::json::EnumToString(value);
}
