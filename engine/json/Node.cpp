/*
 * Reads parsed JSON values as checked C++ types and walks objects and arrays while tracking where
 * each value sits. Navigation wraps children in nodes that point into the same tree, so the tree
 * must outlive them, and extends the path text at each step. The conversions take that path and
 * throw ConversionError with it, quoting an offending value through Writer. Text is trimmed and
 * must be consumed whole before it counts as a number.
 */
#include "engine/json/Node.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/json/Writer.h"

namespace engine::json {

const char* KindName(const Tree& value) {
    switch (value.type()) {
    case Tree::value_t::null:
        return "null";
    case Tree::value_t::object:
        return "an object";
    case Tree::value_t::array:
        return "an array";
    case Tree::value_t::string:
        return "a string";
    case Tree::value_t::boolean:
        return "a boolean";
    case Tree::value_t::number_integer:
    case Tree::value_t::number_unsigned:
    case Tree::value_t::number_float:
        return "a number";
    default:
        return "an unsupported value";
    }
}

namespace {

std::string FullText(const Tree& value) {
    Writer writer;
    writer.Value(value);
    return writer.Take();
}

// A value as quoted in a message: its JSON text, shortened.
std::string ValueText(const Tree& value) {
    std::string text = FullText(value);
    // Text of up to 40 bytes is kept whole; a longer one becomes 37 bytes plus three dots, again
    // 40.
    if (text.size() > 40) {
        text = text.substr(0, 37) + "...";
    }
    return text;
}

// Reads decimal or exponent text, such as " +1.5e3 " as 1500; nullopt when any character is left
// over or the value does not fit a double.
std::optional<double> ParseFloating(std::string_view text) {
    text = Node::Trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    double result = 0.0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
    // from_chars also accepts words such as "inf" and "nan", which the finite test turns away.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(result)) {
        return std::nullopt;
    }
    return result;
}

// Folds ASCII letters only, independent of the locale; bytes of multi-byte characters compare
// exactly.
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) {
            return false;
        }
    }
    return true;
}

// The result views the caller's characters, so it lives no longer than they do; text of only white
// space gives an empty view.
std::string_view Node::Trim(std::string_view text) {
    auto space = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!text.empty() && space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && space(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::optional<std::int64_t> ParseInteger(std::string_view text) {
    text = Node::Trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // Without this test "+-5" would lose its plus sign and read as -5.
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    if (text.empty()) {
        return std::nullopt;
    }
    std::int64_t result = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return result;
}

std::int64_t ToInteger(const Tree& value, const std::string& path, std::int64_t min, std::int64_t max) {
    // Declared to return an integer, though it only throws, so that it can stand in the
    // conditional expressions below.
    auto outOfRange = [&]() -> std::int64_t {
        throw ConversionError(path, ValueText(value) + " is out of range for " + std::to_string(min) + ".." +
                                        std::to_string(max));
    };
    switch (value.type()) {
    case Tree::value_t::number_integer: {
        auto number = value.get<std::int64_t>();
        return number < min || number > max ? outOfRange() : number;
    }
    case Tree::value_t::number_unsigned: {
        // Only the upper bound is tested, as an unsigned value cannot fall below a min of zero or
        // less. Comparing as unsigned keeps values above the signed 64-bit maximum from turning
        // negative.
        auto number = value.get<std::uint64_t>();
        return number > static_cast<std::uint64_t>(max) ? outOfRange() : static_cast<std::int64_t>(number);
    }
    case Tree::value_t::number_float: {
        double number = value.get<double>();
        // 2.0 passes as 2 and 2.5 is refused. trunc leaves an infinity unchanged, so the finite
        // test is needed as well.
        if (!std::isfinite(number) || std::trunc(number) != number) {
            throw ConversionError(path, ValueText(value) + " is not an integer");
        }
        // Compare in double: 2^63 is exact there, max itself may not be.
        if (number < static_cast<double>(min) || number >= -static_cast<double>(min) ||
            (max < std::numeric_limits<std::int64_t>::max() && number > static_cast<double>(max))) {
            return outOfRange();
        }
        return static_cast<std::int64_t>(number);
    }
    case Tree::value_t::string: {
        // Digits too large for 64 bits also come back empty, so they are reported as not an
        // integer rather than out of range.
        auto number = ParseInteger(value.get_ref<const std::string&>());
        if (!number) {
            throw ConversionError(path, ValueText(value) + " is not an integer");
        }
        return *number < min || *number > max ? outOfRange() : *number;
    }
    default:
        throw ConversionError(path, std::string("expected an integer, found ") + KindName(value));
    }
}

double ToDouble(const Tree& value, const std::string& path) {
    double number = 0.0;
    if (value.is_number()) {
        number = value.get<double>();
    } else if (value.is_string()) {
        auto parsed = ParseFloating(value.get_ref<const std::string&>());
        if (!parsed) {
            throw ConversionError(path, ValueText(value) + " is not a number");
        }
        number = *parsed;
    } else {
        throw ConversionError(path, std::string("expected a number, found ") + KindName(value));
    }
    // Catches a non-finite number held by the tree itself; text has already passed the same test
    // in ParseFloating.
    if (!std::isfinite(number)) {
        throw ConversionError(path, ValueText(value) + " is out of range");
    }
    return number;
}

float ToFloat(const Tree& value, const std::string& path) {
    double number = ToDouble(value, path);
    constexpr double FloatMax = std::numeric_limits<float>::max();
    // Halfway between the largest float and the next power of two: anything below rounds to a finite float.
    constexpr double Overflow = 3.4028235677973366e38;
    if (std::fabs(number) >= Overflow) {
        throw ConversionError(path, ValueText(value) + " is out of range");
    }
    // The largest float written with nine digits, 3.40282347E+38, reads as a double slightly above
    // it; it is returned as that float, because casting a double beyond the float range is
    // undefined. 1e39 has already been refused above.
    if (std::fabs(number) > FloatMax) {
        return number < 0 ? -std::numeric_limits<float>::max() : std::numeric_limits<float>::max();
    }
    return static_cast<float>(number);
}

bool ToBool(const Tree& value, const std::string& path) {
    if (value.is_boolean()) {
        return value.get<bool>();
    }
    if (value.is_number()) {
        // Text gets no such reading: the number 1 is true, but the string "1" is refused.
        return value.get<double>() != 0.0;
    }
    if (value.is_string()) {
        std::string_view text = Node::Trim(value.get_ref<const std::string&>());
        if (EqualsIgnoringCase(text, "true")) {
            return true;
        }
        if (EqualsIgnoringCase(text, "false")) {
            return false;
        }
        throw ConversionError(path, ValueText(value) + " is not a boolean");
    }
    throw ConversionError(path, std::string("expected a boolean, found ") + KindName(value));
}

std::string ToText(const Tree& value, const std::string& path) {
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_null()) {
        return {};
    }
    if (value.is_number() || value.is_boolean()) {
        // The text is Writer's, not the document's spelling: 1e3 gives "1000.0".
        return FullText(value);
    }
    throw ConversionError(path, std::string("expected a string, found ") + KindName(value));
}

std::optional<Node> Node::Member(std::string_view name) const {
    if (!_value->is_object()) {
        Fail(std::string("expected an object, found ") + KindName(*_value));
    }
    const Tree* found = nullptr;
    std::string foundName;
    for (const auto& [memberName, member] : _value->items()) {
        if (memberName == name) {
            found = &member;
            foundName = memberName;
            break;
        }
    }
    // The second pass runs only after the exact one fails, so with members "name" and "Name" a
    // request for "Name" finds the latter whatever their order.
    if (!found) {
        for (const auto& [memberName, member] : _value->items()) {
            if (EqualsIgnoringCase(memberName, name)) {
                found = &member;
                foundName = memberName;
                break;
            }
        }
    }
    if (!found) {
        return std::nullopt;
    }
    // The path takes the document's spelling of the name, not the one asked for.
    return Node(*found, _path + "." + foundName);
}

std::vector<Node> Node::Elements() const {
    if (!_value->is_array()) {
        Fail(std::string("expected an array, found ") + KindName(*_value));
    }
    std::vector<Node> elements;
    elements.reserve(_value->size());
    std::size_t index = 0;
    for (const auto& element : *_value) {
        // At path "$.Entries" the third element gets "$.Entries[2]".
        elements.emplace_back(element, _path + "[" + std::to_string(index++) + "]");
    }
    return elements;
}

std::vector<std::pair<std::string, Node>> Node::Members() const {
    if (!_value->is_object()) {
        Fail(std::string("expected an object, found ") + KindName(*_value));
    }
    std::vector<std::pair<std::string, Node>> members;
    for (const auto& [name, member] : _value->items()) {
        members.emplace_back(name, Node(member, _path + "." + name));
    }
    return members;
}

} // namespace engine::json
