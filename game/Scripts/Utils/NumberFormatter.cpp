#include "game/Scripts/Utils/NumberFormatter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/Culture.h"

namespace {

struct Scale {
    const char* Suffix;
    double Divisor;
};

// The thresholds are tested on the number's 32-bit float image: the two largest in double (1e12
// and 1e15 are not floats), the others in float. So 999999967 (image 999999936) stays "M" while
// 999999968 (image exactly 1e9) is "B".
Scale PickScale(int64_t number) {
    const float magnitude = std::fabs(static_cast<float>(number));
    if (static_cast<double>(magnitude) >= 1e15) {
        return {"Q", 1e15};
    }
    if (static_cast<double>(magnitude) >= 1e12) {
        return {"T", 1e12};
    }
    if (magnitude >= 1e9f) {
        return {"B", 1e9};
    }
    if (magnitude >= 1e6f) {
        return {"M", 1e6};
    }
    if (magnitude >= 1000.0f) {
        return {"K", 1000.0};
    }
    return {"", 1.0};
}

// The rounded magnitude as digits: its integer digits (at least one, maybe leading zeros), then
// `digits` fraction digits.
struct RoundedDigits {
    std::array<char, 1400> Text;
    size_t Count = 0;
    size_t Integer = 0;
};

// A double's exact decimal expansion has at most 53 - exponent fractional digits.
int ExactFractionDigits(double value) {
    if (value == 0.0) {
        return 0;
    }
    int exponent = 0;
    std::frexp(value, &exponent);
    return std::max(0, 53 - exponent);
}

// In integers, for the few decimals labels ask for: the magnitude is mantissa / 2^shift exactly,
// so magnitude * 10^digits is mantissa * 10^digits / 2^shift, rounded up when the remainder is at
// least half. False when that does not fit in 64 bits.
bool RoundInIntegers(double magnitude, int digits, RoundedDigits& out) {
    constexpr uint64_t PowersOfTen[] = {1, 10, 100, 1000};
    if (digits >= static_cast<int>(std::size(PowersOfTen))) {
        return false;
    }
    int exponent = 0;
    const double fraction = std::frexp(magnitude, &exponent);
    const int shift = 53 - exponent;
    if (shift < 1 || shift > 63) {
        return false;
    }
    const auto mantissa = static_cast<uint64_t>(std::ldexp(fraction, 53)); // below 2^53
    const uint64_t scaled = mantissa * PowersOfTen[digits];                // below 2^63
    uint64_t rounded = scaled >> shift;
    if (((scaled >> (shift - 1)) & 1) != 0) {
        ++rounded;
    }
    // Digits from the right, at least `digits` + 1 of them.
    std::array<char, 24> reversed;
    size_t count = 0;
    do {
        reversed[count++] = static_cast<char>('0' + rounded % 10);
        rounded /= 10;
    } while (rounded != 0 || count <= static_cast<size_t>(digits));
    for (size_t i = 0; i < count; ++i) {
        out.Text[i] = reversed[count - 1 - i];
    }
    out.Count = count;
    out.Integer = count - static_cast<size_t>(digits);
    return true;
}

// Any number of decimals: print the magnitude exactly (the precision covers every binary fraction
// digit, so printf does no rounding of its own), then round by hand. False when it does not fit.
bool RoundPrinted(double magnitude, int digits, RoundedDigits& out) {
    const int precision = std::max(digits + 1, ExactFractionDigits(magnitude));
    std::array<char, 1400> exact;
    const int length = std::snprintf(exact.data(), exact.size(), "%.*f", precision, magnitude);
    if (length <= 0 || static_cast<size_t>(length) >= exact.size()) {
        return false;
    }
    const char* point = std::strchr(exact.data(), '.');
    const size_t integerDigits = static_cast<size_t>(point - exact.data());

    // Integer digits followed by the kept fraction digits, with one spare leading digit for a carry.
    size_t count = 0;
    out.Text[count++] = '0';
    for (size_t i = 0; i < integerDigits; ++i) {
        out.Text[count++] = exact[i];
    }
    for (int i = 0; i < digits; ++i) {
        out.Text[count++] = point[1 + i];
    }
    if (point[1 + digits] >= '5') {
        size_t i = count;
        while (i > 0) {
            --i;
            if (out.Text[i] == '9') {
                out.Text[i] = '0';
            } else {
                ++out.Text[i];
                break;
            }
        }
    }
    out.Count = count;
    out.Integer = integerDigits + 1;
    return true;
}

} // namespace

// Rounding: the exact binary value of number / divisor is rounded to `decimals` digits, halves away
// from zero. Exact midpoints therefore go up in magnitude (1250 -> "1.3K", 1750 -> "1.8K",
// -1250 -> "-1.3K"), while 1150 and 1650, whose quotients are stored just below 1.15 and 1.65,
// go down ("1.1K", "1.6K"). A rounded value never moves to the next suffix (999999 -> "1000K").
std::string NumberFormatter::ToShortString(int64_t number, int32_t decimals) {
    // Every caller asks for one decimal; the clamp only keeps odd requests bounded.
    const int digits = std::clamp(decimals, 0, 99);
    const Scale scale = PickScale(number);
    const double value = static_cast<double>(number) / scale.Divisor;
    const double magnitude = std::fabs(value);

    RoundedDigits kept;
    if (!RoundInIntegers(magnitude, digits, kept) && !RoundPrinted(magnitude, digits, kept)) {
        return scale.Suffix;
    }

    std::string text;
    text.reserve(kept.Count + 8);
    if (value < 0.0) {
        text.push_back('-');
    }
    size_t first = 0;
    while (first + 1 < kept.Integer && kept.Text[first] == '0') {
        ++first;
    }
    text.append(kept.Text.data() + first, kept.Integer - first);
    if (digits > 0) {
        text.push_back(engine::Culture::DecimalSeparator());
        text.append(kept.Text.data() + kept.Integer, static_cast<size_t>(digits));
        // Zeros are trimmed only behind a separator: "1000" with no decimals stays "1000".
        while (text.back() == '0') {
            text.pop_back();
        }
        if (text.back() == '.' || text.back() == ',') {
            text.pop_back();
        }
    }
    text.append(scale.Suffix);
    return text;
}
