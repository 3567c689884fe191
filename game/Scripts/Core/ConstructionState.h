/*
 * States of a construction, with the table that turns them into names for JSON and text.
 */
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/json/EnumNames.h"

// Where a construction stands in its build, upgrade and repair cycle.
enum class ConstructionState : int32_t {
    NotBuilt = 0,
    Built = 1,
    NeedsRepair = 2,
};

// A new state needs a row here too, since ToString and JSON lookups read this table.
inline constexpr engine::json::EnumEntry<ConstructionState> ConstructionStateNames[] = {
    {"NotBuilt", ConstructionState::NotBuilt},
    {"Built", ConstructionState::Built},
    {"NeedsRepair", ConstructionState::NeedsRepair},
};
// The unnamed argument only selects the overload by type.
inline std::span<const engine::json::EnumEntry<ConstructionState>> JsonEnumNames(ConstructionState) {
    return ConstructionStateNames;
}

inline std::string ToString(ConstructionState value) {
    return engine::json::EnumToString(value);
}
