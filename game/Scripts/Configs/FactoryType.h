#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/json/EnumNames.h"

// Resource and factory kinds; a set of unlocked kinds is an OR of these bits.
enum class FactoryType : int32_t {
    None = 0,
    Wood = 1,
    Metal = 2,
    Rock = 4,
};

constexpr FactoryType operator|(FactoryType a, FactoryType b) {
    return static_cast<FactoryType>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr FactoryType operator&(FactoryType a, FactoryType b) {
    return static_cast<FactoryType>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}
constexpr FactoryType operator^(FactoryType a, FactoryType b) {
    return static_cast<FactoryType>(static_cast<int32_t>(a) ^ static_cast<int32_t>(b));
}
constexpr FactoryType operator~(FactoryType a) {
    return static_cast<FactoryType>(~static_cast<int32_t>(a));
}
constexpr FactoryType& operator|=(FactoryType& a, FactoryType b) {
    return a = a | b;
}
constexpr FactoryType& operator&=(FactoryType& a, FactoryType b) {
    return a = a & b;
}
constexpr FactoryType& operator^=(FactoryType& a, FactoryType b) {
    return a = a ^ b;
}

// True when every bit of `flag` is in `set` (None is in every set).
constexpr bool HasFlag(FactoryType set, FactoryType flag) {
    return (set & flag) == flag;
}

inline constexpr engine::json::EnumEntry<FactoryType> FactoryTypeNames[] = {
    {"None", FactoryType::None},
    {"Wood", FactoryType::Wood},
    {"Metal", FactoryType::Metal},
    {"Rock", FactoryType::Rock},
};
inline std::span<const engine::json::EnumEntry<FactoryType>> JsonEnumNames(FactoryType) {
    return FactoryTypeNames;
}
constexpr bool JsonEnumIsFlags(FactoryType) {
    return true;
}

// "Wood"; a set of several kinds as "Wood, Rock" (ascending bits); else the number.
inline std::string ToString(FactoryType value) {
    return engine::json::EnumToString(value);
}
