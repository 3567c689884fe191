#include "game/Scripts/Utils/NumberFormatter.h"

#include <cstdint>
#include <iterator>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Culture.h"

namespace {

struct ShortCase {
    int64_t Number;
    const char* Text;
};

TEST(NumberFormatterTest, ToShortStringWithOneDecimal) {
    const ShortCase cases[] = {
        {0, "0"},
        {7, "7"},
        {-7, "-7"},
        {999, "999"},
        {1000, "1K"},
        {1500, "1.5K"},
        {-1500, "-1.5K"},
        {10000, "10K"},
        {999999, "1000K"}, // rounding never moves a value to the next suffix
        {1234567, "1.2M"},
        // exact midpoints round away from zero; near-midpoints stored below them round down
        {1250, "1.3K"},
        {1750, "1.8K"},
        {-1250, "-1.3K"},
        {1150, "1.1K"},
        {1650, "1.6K"},
        {1050, "1.1K"}, // 1.05 is stored just above the midpoint
        // float thresholds: the float image of the number decides
        {999999967, "1000M"},
        {999999968, "1B"},
        {20000000000, "20B"},
        // double thresholds on the float image
        {1000000000000, "1000B"},
        {1000000028672, "1T"},
        {1000000000000000, "1000T"},
        {1000000020545536, "1Q"},
        {-1000000020545536, "-1Q"},
        {std::numeric_limits<int64_t>::max(), "9223.4Q"},
        {std::numeric_limits<int64_t>::min(), "-9223.4Q"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberFormatter::ToShortString(c.Number, 1), c.Text) << c.Number;
    }
}

TEST(NumberFormatterTest, TrimsZerosOnlyBehindTheSeparator) {
    EXPECT_EQ(NumberFormatter::ToShortString(100, 0), "100");
    EXPECT_EQ(NumberFormatter::ToShortString(10000, 0), "10K");
    EXPECT_EQ(NumberFormatter::ToShortString(1999, 0), "2K");
    EXPECT_EQ(NumberFormatter::ToShortString(1230, 3), "1.23K");
    EXPECT_EQ(NumberFormatter::ToShortString(1001, 2), "1K");
}

struct TableRow {
    int64_t Number;
    int32_t Decimals;
    char Separator;
    const char* Text;
};

const TableRow Table[] = {
#include "tests/game/economy/NumberFormatterTable.inc"
};

TEST(NumberFormatterTest, KeepsEveryResultOfTheTable) {
    int wrong = 0;
    for (const TableRow& row : Table) {
        engine::ScopedCulture culture(row.Separator);
        const std::string text = NumberFormatter::ToShortString(row.Number, row.Decimals);
        if (text != row.Text && ++wrong <= 20) {
            ADD_FAILURE() << row.Number << " with " << row.Decimals << " decimals ('" << row.Separator
                          << "'): " << text << ", was " << row.Text;
        }
    }
    EXPECT_EQ(wrong, 0) << "of " << std::size(Table);
}

TEST(NumberFormatterTest, UsesTheCulturesDecimalSeparator) {
    engine::ScopedCulture comma(',');
    EXPECT_EQ(NumberFormatter::ToShortString(1500, 1), "1,5K");
    EXPECT_EQ(NumberFormatter::ToShortString(2000, 1), "2K");
    EXPECT_EQ(NumberFormatter::ToShortString(-1250, 1), "-1,3K");
}

} // namespace
