/*
 * Pins how 64-bit saturating arithmetic behaves at its edges: a double loses its fraction toward
 * zero, clamps outside the range and turns NaN into 0, while sums and differences stop at the
 * limits instead of wrapping.
 */
#include "game/Scripts/Utils/SaturatingMath.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

constexpr int64_t Max = std::numeric_limits<int64_t>::max();
constexpr int64_t Min = std::numeric_limits<int64_t>::min();

TEST(SaturatingMathTest, DoubleToInt64) {
    struct Case {
        double Value;
        int64_t Expected;
    };
    const Case cases[] = {
        {1.7976931348623157e308, Max},
        {9223372036854775808.0, Max}, // 2^63
        {std::numeric_limits<double>::infinity(), Max},
        {9223372036854774784.0, 9223372036854774784}, // largest double below 2^63
        {-9223372036854775808.0, Min},
        {-1e300, Min},
        {-std::numeric_limits<double>::infinity(), Min},
        {12345.9, 12345},
        {-12345.9, -12345},
        {9007199254740993.0, 9007199254740992}, // a price above 2^53 passes through a double
        {std::nan(""), 0},
    };
    for (const auto& c : cases) {
        // The input is streamed so that a failing row can be told from the others.
        EXPECT_EQ(SaturatingMath::ToInt64(c.Value), c.Expected) << c.Value;
    }
}

TEST(SaturatingMathTest, AddAndSubtractClampAtTheLimits) {
    EXPECT_EQ(SaturatingMath::Add(Max - 5, 10), Max);
    EXPECT_EQ(SaturatingMath::Add(Max, Max), Max);
    EXPECT_EQ(SaturatingMath::Add(Min, -1), Min);
    EXPECT_EQ(SaturatingMath::Add(40, 2), 42);
    EXPECT_EQ(SaturatingMath::Subtract(Min, 1), Min);
    // The exact result would be 2^63, one above Max. Negating Min first would itself overflow, so
    // subtraction cannot be an addition of the negated operand.
    EXPECT_EQ(SaturatingMath::Subtract(0, Min), Max);
    EXPECT_EQ(SaturatingMath::Subtract(300, 500), -200);
}

} // namespace
