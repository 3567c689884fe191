/*
 * Defines the sound-effect kinds and ties each to its name through one table, which serves both
 * the JSON layer and ToString.
 */
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "engine/json/EnumNames.h"

namespace Quietwell {

// The sound-effect kinds.
enum class GameSound : int32_t {
    None = 0,
    UiSound = 1,
    NewStar = 2,
    ConstructionCompleted = 3,
    QuestCompleted = 4,
    TruckAdded = 5,
    Upgrade = 6,
};

// A new kind needs a row here, or ToString gives its number instead of a name.
inline constexpr engine::json::EnumEntry<GameSound> GameSoundNames[] = {
    {"None", GameSound::None},
    {"UiSound", GameSound::UiSound},
    {"NewStar", GameSound::NewStar},
    {"ConstructionCompleted", GameSound::ConstructionCompleted},
    {"QuestCompleted", GameSound::QuestCompleted},
    {"TruckAdded", GameSound::TruckAdded},
    {"Upgrade", GameSound::Upgrade},
};
// The parameter is unnamed because only its type matters: it selects this overload.
inline std::span<const engine::json::EnumEntry<GameSound>> JsonEnumNames(GameSound) {
    return GameSoundNames;
}

// The member's name ("TruckAdded"); a value outside the enumeration as its number.
inline std::string ToString(GameSound value) {
    return engine::json::EnumToString(value);
}

} // namespace Quietwell
