/*
 * Builds JSON text piece by piece, placing commas, line breaks and indentation itself and throwing
 * logic_error when a call would break the structure. A stack of open arrays and objects, together
 * with a flag for a key awaiting its value, decides what is legal next. Values and opening
 * brackets go through BeforeValue, names through Key, and closing brackets through Close. Nonzero
 * floating-point numbers are first split into digits and a decimal exponent, then laid out by
 * GeneralForm; a whole tree is written by recursing through the same calls.
 */
#include "engine/json/Writer.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <system_error>

namespace engine::json {

namespace {

// Significant digits (no point, trailing zeros removed) and decimal exponent of a finite nonzero value.
struct Decimal {
    bool Negative = false;
    std::string Digits;
    int Exponent = 0;
};

// Prints in scientific notation and takes the result apart: 1500 at precision 7 prints as
// "1.500000e+03" and gives Digits "15" and Exponent 3. to_chars counts only the digits after the
// point, hence precision - 1.
template <class T> Decimal ToDecimal(T value, int precision) {
    // precision < 0: the shortest digits that read back.
    char buffer[64];
    std::to_chars_result written =
        precision < 0 ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific)
                      : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific,
                                      precision - 1);
    std::string_view text(buffer, static_cast<std::size_t>(written.ptr - buffer));
    Decimal decimal;
    if (!text.empty() && text.front() == '-') {
        decimal.Negative = true;
        text.remove_prefix(1);
    }
    std::size_t e = text.find('e');
    for (char c : text.substr(0, e)) {
        if (c != '.') {
            decimal.Digits += c;
        }
    }
    std::string_view exponent = text.substr(e + 1);
    if (!exponent.empty() && exponent.front() == '+') {
        exponent.remove_prefix(1);
    }
    std::from_chars(exponent.data(), exponent.data() + exponent.size(), decimal.Exponent);
    while (decimal.Digits.size() > 1 && decimal.Digits.back() == '0') {
        decimal.Digits.pop_back();
    }
    return decimal;
}

// The general format: exponent notation when the exponent is below -5 or not below the precision.
std::string GeneralForm(const Decimal& decimal, int precision) {
    std::string text = decimal.Negative ? "-" : "";
    const std::string& digits = decimal.Digits;
    int exponent = decimal.Exponent;
    // At precision 7, 1e7 becomes "1E+07" and 1e-6 becomes "1E-06", while 1e-5 is still written
    // out.
    if (exponent < -5 || exponent >= precision) {
        text += digits[0];
        if (digits.size() > 1) {
            text += '.';
            text.append(digits, 1);
        }
        text += 'E';
        text += exponent < 0 ? '-' : '+';
        int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10) {
            text += '0';
        }
        text += std::to_string(magnitude);
    } else if (exponent < 0) {
        text += "0.";
        text.append(static_cast<std::size_t>(-exponent - 1), '0');
        text += digits;
    } else {
        // 12.5 has digits "125" and exponent 1, so two digits go before the point; 1500 has only
        // "15" and is padded with two zeros.
        auto integerDigits = static_cast<std::size_t>(exponent + 1);
        if (digits.size() <= integerDigits) {
            text += digits;
            text.append(integerDigits - digits.size(), '0');
        } else {
            text.append(digits, 0, integerDigits);
            text += '.';
            text.append(digits, integerDigits);
        }
    }
    // The added ".0" marks a whole number as floating-point, so the parser does not read it back
    // as an integer.
    if (text.find_first_of(".E") == std::string::npos) {
        text += ".0";
    }
    return text;
}

std::string ZeroForm(bool negative) {
    return negative ? "-0.0" : "0.0";
}

} // namespace

std::string FormatFloat(float value) {
    if (value == 0.0f) {
        return ZeroForm(std::signbit(value));
    }
    // Seven digits give short text such as "0.1" but may lose the value: 16777216 becomes
    // 1.677722E+07, which reads back as 16777220. Nine digits identify every float, so the
    // fallback writes "16777216.0".
    Decimal seven = ToDecimal(value, 7);
    std::string text = GeneralForm(seven, 7);
    float back = 0.0f;
    std::from_chars(text.data(), text.data() + text.size(), back);
    if (back == value) {
        return text;
    }
    return GeneralForm(ToDecimal(value, 9), 9);
}

std::string FormatDouble(double value) {
    if (value == 0.0) {
        return ZeroForm(std::signbit(value));
    }
    Decimal shortest = ToDecimal(value, -1);
    // The limit sets only where exponent notation starts: 1e15 is "1E+15", while the 16-digit
    // 1234567890123456 is written out in full.
    return GeneralForm(shortest, shortest.Digits.size() <= 15 ? 15 : 17);
}

void Writer::NewLine(std::size_t depth) {
    _text += '\n';
    _text.append(depth * 2, ' ');
}

void Writer::BeforeValue() {
    // Key has already written the comma and the indentation, so the value follows on the same
    // line.
    if (_afterKey) {
        _afterKey = false;
        return;
    }
    if (_frames.empty()) {
        return;
    }
    Frame& frame = _frames.back();
    if (frame.IsObject) {
        throw std::logic_error("JSON writer: a value inside an object needs a key");
    }
    if (!frame.Empty) {
        _text += ',';
    }
    frame.Empty = false;
    if (_layout == Layout::Indented) {
        NewLine(_frames.size());
    }
}

void Writer::Key(std::string_view name) {
    if (_frames.empty() || !_frames.back().IsObject || _afterKey) {
        throw std::logic_error("JSON writer: a key outside an object");
    }
    Frame& frame = _frames.back();
    if (!frame.Empty) {
        _text += ',';
    }
    frame.Empty = false;
    if (_layout == Layout::Indented) {
        NewLine(_frames.size());
    }
    WriteQuoted(name);
    _text += _layout == Layout::Indented ? ": " : ":";
    _afterKey = true;
}

void Writer::BeginObject() {
    BeforeValue();
    _text += '{';
    // Pushed after BeforeValue, which must place the comma and indentation for the enclosing
    // level.
    _frames.push_back({true, true});
}

void Writer::BeginArray() {
    BeforeValue();
    _text += '[';
    _frames.push_back({false, true});
}

void Writer::Close(char bracket) {
    if (_frames.empty() || _afterKey) {
        throw std::logic_error("JSON writer: unbalanced close");
    }
    bool empty = _frames.back().Empty;
    _frames.pop_back();
    // The frame is already gone, so the bracket lines up with the line that opened it; an empty
    // container stays as "{}" or "[]".
    if (!empty && _layout == Layout::Indented) {
        NewLine(_frames.size());
    }
    _text += bracket;
}

void Writer::EndObject() {
    if (!_frames.empty() && !_frames.back().IsObject) {
        throw std::logic_error("JSON writer: EndObject inside an array");
    }
    Close('}');
}

void Writer::EndArray() {
    if (!_frames.empty() && _frames.back().IsObject) {
        throw std::logic_error("JSON writer: EndArray inside an object");
    }
    Close(']');
}

void Writer::Null() {
    BeforeValue();
    _text += "null";
}

void Writer::Bool(bool value) {
    BeforeValue();
    _text += value ? "true" : "false";
}

void Writer::Int(std::int64_t value) {
    BeforeValue();
    _text += std::to_string(value);
}

void Writer::UInt(std::uint64_t value) {
    BeforeValue();
    _text += std::to_string(value);
}

void Writer::Float(float value) {
    // JSON has no NaN or infinity: NaN is written as 0.0 and an infinity as the largest finite
    // value with its sign, and _nonFinite counts the replacements.
    if (!std::isfinite(value)) {
        ++_nonFinite;
        value = std::isnan(value) ? 0.0f : std::copysign(std::numeric_limits<float>::max(), value);
    }
    BeforeValue();
    _text += FormatFloat(value);
}

void Writer::Double(double value) {
    if (!std::isfinite(value)) {
        ++_nonFinite;
        value = std::isnan(value) ? 0.0 : std::copysign(std::numeric_limits<double>::max(), value);
    }
    BeforeValue();
    _text += FormatDouble(value);
}

void Writer::String(std::string_view value) {
    BeforeValue();
    WriteQuoted(value);
}

void Writer::WriteQuoted(std::string_view value) {
    // Declared outside the branch because value becomes a view of it for the loop below.
    std::string clean;
    if (!IsValidUtf8(value)) {
        clean = SanitizeUtf8(value);
        value = clean;
    }
    static constexpr char Hex[] = "0123456789abcdef";
    _text += '"';
    for (char c : value) {
        switch (c) {
        case '"':
            _text += "\\\"";
            break;
        case '\\':
            _text += "\\\\";
            break;
        case '\b':
            _text += "\\b";
            break;
        case '\f':
            _text += "\\f";
            break;
        case '\n':
            _text += "\\n";
            break;
        case '\r':
            _text += "\\r";
            break;
        case '\t':
            _text += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                _text += "\\u00";
                _text += Hex[(c >> 4) & 0xF];
                _text += Hex[c & 0xF];
            } else {
                _text += c;
            }
        }
    }
    _text += '"';
}

// Each nesting level uses one more call, so the stack limits the depth; trees from Parse stay
// within MaxDepth.
void Writer::Value(const Tree& tree) {
    switch (tree.type()) {
    case Tree::value_t::object:
        BeginObject();
        for (const auto& [name, member] : tree.items()) {
            Key(name);
            Value(member);
        }
        EndObject();
        break;
    case Tree::value_t::array:
        BeginArray();
        for (const auto& element : tree) {
            Value(element);
        }
        EndArray();
        break;
    case Tree::value_t::string:
        String(tree.get_ref<const std::string&>());
        break;
    case Tree::value_t::boolean:
        Bool(tree.get<bool>());
        break;
    case Tree::value_t::number_integer:
        Int(tree.get<std::int64_t>());
        break;
    // Unsigned numbers keep their own path, as those above the signed 64-bit maximum would turn
    // negative in Int.
    case Tree::value_t::number_unsigned:
        UInt(tree.get<std::uint64_t>());
        break;
    case Tree::value_t::number_float:
        Double(tree.get<double>());
        break;
    default: // null, discarded, binary
        Null();
        break;
    }
}

} // namespace engine::json
