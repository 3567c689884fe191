#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// 64-bit coin and population arithmetic that clamps instead of overflowing: a balance near the
// limit stays at the limit rather than wrapping to a negative amount.
class SaturatingMath {
public:
    static constexpr int64_t Max = std::numeric_limits<int64_t>::max();
    static constexpr int64_t Min = std::numeric_limits<int64_t>::min();

    // Truncates toward zero. Values at or beyond +/-2^63 (the "no such level" price
    // 1.7976931348623157e308 among them) clamp to the limits, where a plain cast is undefined.
    // NaN has no meaningful amount and gives 0.
    static int64_t ToInt64(double value) {
        if (std::isnan(value)) {
            return 0;
        }
        if (value >= 9223372036854775808.0) { // 2^63
            return Max;
        }
        if (value < -9223372036854775808.0) {
            return Min;
        }
        return static_cast<int64_t>(value);
    }

    static int64_t ToInt64(float value) { return ToInt64(static_cast<double>(value)); }

    static int64_t Add(int64_t a, int64_t b) {
        int64_t sum = 0;
        if (__builtin_add_overflow(a, b, &sum)) {
            return b > 0 ? Max : Min;
        }
        return sum;
    }

    static int64_t Subtract(int64_t a, int64_t b) {
        int64_t difference = 0;
        if (__builtin_sub_overflow(a, b, &difference)) {
            return b < 0 ? Max : Min;
        }
        return difference;
    }

    // Income times units: a product past the limits stays at the limit of its sign.
    static int64_t Multiply(int64_t a, int64_t b) {
        int64_t product = 0;
        if (__builtin_mul_overflow(a, b, &product)) {
            return (a < 0) != (b < 0) ? Min : Max;
        }
        return product;
    }
};
