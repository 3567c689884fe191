#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/json/Json.h"

namespace engine::json {

enum class Layout {
    Compact,  // no white space at all
    Indented, // every member and element on its own line, two spaces per level
};

// Number forms shared by the writer and the tests.
// A 32-bit float in the round-trip general form: 7 significant digits when they read back, else 9;
// exponent as "E", a sign and at least two digits; ".0" appended when there is neither point nor exponent.
std::string FormatFloat(float value);
// A double in the same layout with the shortest digits that read back to the same value.
std::string FormatDouble(double value);

// Writes one JSON document in either layout. Numbers never come out as NaN or infinity:
// NaN is written as 0 and an infinity as the largest finite value of its type, and counted.
class Writer {
public:
    explicit Writer(Layout layout = Layout::Compact) : _layout(layout) {}

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    // The next value is the member with this name (inside an object).
    void Key(std::string_view name);

    void Null();
    void Bool(bool value);
    void Int(std::int64_t value);
    void UInt(std::uint64_t value);
    void Float(float value);
    void Double(double value);
    void String(std::string_view value);
    // A parsed tree, its values written as they were read (doubles value-preservingly).
    void Value(const Tree& tree);

    template <class T> void Value(const T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            Bool(value);
        } else if constexpr (std::is_same_v<T, float>) {
            Float(value);
        } else if constexpr (std::is_same_v<T, double>) {
            Double(value);
        } else if constexpr (std::is_enum_v<T>) {
            Int(static_cast<std::int64_t>(value));
        } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
            Int(value);
        } else if constexpr (std::is_integral_v<T>) {
            UInt(value);
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            String(value);
        } else {
            static_assert(sizeof(T) == 0, "no JSON form for this type");
        }
    }

    template <class T> void Member(std::string_view name, const T& value) {
        Key(name);
        Value(value);
    }

    // The document written so far.
    const std::string& Text() const { return _text; }
    std::string Take() { return std::move(_text); }
    int NonFiniteCount() const { return _nonFinite; }

private:
    struct Frame {
        bool IsObject;
        bool Empty;
    };

    void BeforeValue();
    void NewLine(std::size_t depth);
    void Close(char bracket);
    void WriteQuoted(std::string_view value);

    Layout _layout;
    std::string _text;
    std::vector<Frame> _frames;
    bool _afterKey = false;
    int _nonFinite = 0;
};

} // namespace engine::json
