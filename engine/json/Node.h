#pragma once

#include <cctype>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/json/EnumNames.h"
#include "engine/json/Json.h"

namespace engine::json {

// A value that cannot be converted to the type asked for; names the JSON path of the value.
class ConversionError : public std::runtime_error {
public:
    ConversionError(std::string path, const std::string& detail)
        : std::runtime_error(path + ": " + detail), _path(std::move(path)), _detail(detail) {}
    const std::string& Path() const { return _path; }
    const std::string& Detail() const { return _detail; }

private:
    std::string _path;
    std::string _detail;
};

bool EqualsIgnoringCase(std::string_view a, std::string_view b);
// What kind of value this is, for messages: "null", "an object", "a number", ...
const char* KindName(const Tree& value);

// Checked conversions of single values. Each throws ConversionError naming `path`.
// Integers: an integral number in range, or text that reads as one. Floats: any number in range, or
// text that reads as one (never NaN or infinity). Booleans: true/false, a number (nonzero is true) or
// the text "true"/"false". Strings: a string, a number's or boolean's text, or "" for null.
std::int64_t ToInteger(const Tree& value, const std::string& path, std::int64_t min, std::int64_t max);
double ToDouble(const Tree& value, const std::string& path);
// A value that rounds to a finite 32-bit float (the text of the largest float reads back as it).
float ToFloat(const Tree& value, const std::string& path);
bool ToBool(const Tree& value, const std::string& path);
std::string ToText(const Tree& value, const std::string& path);
// An integer parsed from text (dictionary keys); nullopt when the text is not one.
std::optional<std::int64_t> ParseInteger(std::string_view text);

// A parsed value together with its JSON path ("$.Entries[2].WoodMin"), for checked reading.
class Node {
public:
    explicit Node(const Tree& value, std::string path = "$") : _value(&value), _path(std::move(path)) {}

    const Tree& Value() const { return *_value; }
    const std::string& Path() const { return _path; }
    bool IsNull() const { return _value->is_null(); }
    bool IsObject() const { return _value->is_object(); }
    bool IsArray() const { return _value->is_array(); }

    [[noreturn]] void Fail(const std::string& detail) const { throw ConversionError(_path, detail); }

    // The member of this object with the name spelled exactly, else matched ignoring case;
    // nullopt when there is none. Fails when this is not an object.
    std::optional<Node> Member(std::string_view name) const;
    // Elements of an array; fails when this is not an array.
    std::vector<Node> Elements() const;
    // Members of an object in file order; fails when this is not an object.
    std::vector<std::pair<std::string, Node>> Members() const;

    template <class T> T As() const {
        if constexpr (std::is_same_v<T, bool>) {
            return ToBool(*_value, _path);
        } else if constexpr (std::is_same_v<T, float>) {
            return ToFloat(*_value, _path);
        } else if constexpr (std::is_same_v<T, double>) {
            return ToDouble(*_value, _path);
        } else if constexpr (std::is_same_v<T, std::string>) {
            return ToText(*_value, _path);
        } else if constexpr (std::is_enum_v<T>) {
            return AsEnum<T>();
        } else if constexpr (std::is_integral_v<T>) {
            static_assert(std::is_signed_v<T> && sizeof(T) <= 8, "signed integers only");
            return static_cast<T>(
                ToInteger(*_value, _path, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
        } else {
            static_assert(sizeof(T) == 0, "no conversion for this type");
        }
    }

    // Sets `field` from the member when it is present; returns whether it was.
    template <class T> bool Read(std::string_view name, T& field) const {
        if (auto member = Member(name)) {
            field = member->As<T>();
            return true;
        }
        return false;
    }

    // An enumeration value from its integer, from numeric text or from a member name (matched ignoring
    // case; for a bit set also names joined by commas).
    template <class E> E AsEnum() const {
        using U = std::underlying_type_t<E>;
        if (_value->is_string()) {
            if (auto parsed = ParseEnum<E>(_value->get_ref<const std::string&>())) {
                return *parsed;
            }
            Fail("\"" + _value->get<std::string>() + "\" is not a value of the enumeration");
        }
        return static_cast<E>(static_cast<U>(
            ToInteger(*_value, _path, std::numeric_limits<U>::min(), std::numeric_limits<U>::max())));
    }

    template <class E> static std::optional<E> ParseEnum(std::string_view text) {
        using U = std::underlying_type_t<E>;
        auto trimmed = Trim(text);
        if (auto number = ParseInteger(trimmed)) {
            if (*number < std::numeric_limits<U>::min() || *number > std::numeric_limits<U>::max()) {
                return std::nullopt;
            }
            return static_cast<E>(static_cast<U>(*number));
        }
        if constexpr (NamedEnum<E>) {
            U bits = 0;
            bool any = false;
            while (!trimmed.empty()) {
                std::size_t comma = trimmed.find(',');
                std::string_view part = Trim(trimmed.substr(0, comma));
                bool found = false;
                for (const auto& entry : JsonEnumNames(E{})) {
                    if (EqualsIgnoringCase(entry.Name, part)) {
                        bits = static_cast<U>(bits | static_cast<U>(entry.Value));
                        found = true;
                        break;
                    }
                }
                if (!found || (any && !IsFlagsEnum<E>())) {
                    return std::nullopt;
                }
                any = true;
                if (comma == std::string_view::npos) {
                    break;
                }
                trimmed = trimmed.substr(comma + 1);
            }
            if (any) {
                return static_cast<E>(bits);
            }
        }
        return std::nullopt;
    }

    static std::string_view Trim(std::string_view text);

private:
    const Tree* _value;
    std::string _path;
};

} // namespace engine::json
