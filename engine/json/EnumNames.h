#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine::json {

template <class E> struct EnumEntry {
    std::string_view Name;
    E Value;
};

// An enumeration takes part in name conversions by declaring, beside it (found by argument-dependent
// lookup):
//   std::span<const engine::json::EnumEntry<E>> JsonEnumNames(E);   // every named member
//   constexpr bool JsonEnumIsFlags(E) { return true; }             // optional: a bit set
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    { JsonEnumNames(e) } -> std::convertible_to<std::span<const EnumEntry<E>>>;
};

template <class E> constexpr bool IsFlagsEnum() {
    if constexpr (requires(E e) { JsonEnumIsFlags(e); }) {
        return JsonEnumIsFlags(E{});
    } else {
        return false;
    }
}

// The member's name; for a bit set without a single name, the names of its bits in ascending bit
// order joined by ", "; otherwise the decimal value.
template <NamedEnum E> std::string EnumToString(E value) {
    auto names = JsonEnumNames(value);
    for (const auto& entry : names) {
        if (entry.Value == value) {
            return std::string(entry.Name);
        }
    }
    using U = std::underlying_type_t<E>;
    auto bits = static_cast<std::uint64_t>(static_cast<U>(value));
    if constexpr (IsFlagsEnum<E>()) {
        std::string text;
        std::uint64_t covered = 0;
        for (int bit = 0; bit < 64; ++bit) {
            std::uint64_t mask = std::uint64_t{1} << bit;
            if (!(bits & mask)) {
                continue;
            }
            for (const auto& entry : names) {
                if (static_cast<std::uint64_t>(static_cast<U>(entry.Value)) == mask) {
                    text += text.empty() ? "" : ", ";
                    text += entry.Name;
                    covered |= mask;
                }
            }
        }
        if (covered == bits && !text.empty()) {
            return text;
        }
    }
    return std::to_string(static_cast<std::int64_t>(static_cast<U>(value)));
}

} // namespace engine::json
