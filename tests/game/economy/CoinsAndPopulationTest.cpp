/*
 * Checks how the coin and population balances behave at their limits, and that the location number
 * counts up from one. Both balances stay between 0 and the largest int64_t whatever price is
 * spent; coins take whole prices, while population takes a double.
 */
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "game/Scripts/Core/CoinsController.h"
#include "game/Scripts/Core/Location/LocationNumberController.h"
#include "game/Scripts/Core/PopulationController.h"
#include "game/Scripts/Utils/SaturatingMath.h"

namespace {

constexpr int64_t Max = std::numeric_limits<int64_t>::max();

TEST(CoinsControllerTest, SpendingFloorsAtZeroAndEveryAssignmentNotifies) {
    CoinsController coins;
    EXPECT_TRUE(coins.CanAfford(0));
    std::vector<int64_t> seen;
    auto subscription = coins.Coins().Subscribe([&](int64_t value) { seen.push_back(value); });
    coins.Coins() = 300;
    coins.Coins() = 300;
    EXPECT_TRUE(coins.CanAfford(300));
    EXPECT_FALSE(coins.CanAfford(301));
    coins.Spend(500);
    // The first 0 arrives on subscribing. Setting 300 twice notifies twice, although the value is
    // unchanged, and spending 500 of 300 gives 0 rather than -200.
    EXPECT_EQ(seen, (std::vector<int64_t>{0, 300, 300, 0}));

    coins.Coins() = 10;
    coins.Spend(std::numeric_limits<int64_t>::min()); // a negative price cannot overflow the balance
    EXPECT_EQ(coins.Coins().Value(), Max);
    coins.Coins() = SaturatingMath::Add(coins.Coins().Value(), 1000);
    EXPECT_EQ(coins.Coins().Value(), Max);
}

TEST(PopulationControllerTest, SpendTruncatesAndSaturates) {
    PopulationController population;
    population.Population() = 10;
    EXPECT_TRUE(population.CanAfford(10.0));
    EXPECT_FALSE(population.CanAfford(10.5));
    // The price loses its fraction first: 2.9 counts as 2, leaving 8. CanAfford does not round
    // that way, as 10.5 is refused with 10.
    population.Spend(2.9);
    EXPECT_EQ(population.Population().Value(), 8);
    population.Spend(1.7976931348623157e308);
    EXPECT_EQ(population.Population().Value(), 0);
    population.Spend(-1e300);
    EXPECT_EQ(population.Population().Value(), Max);
}

TEST(LocationNumberControllerTest, StartsAtOneAndCountsUp) {
    Marrowick::Stonequay::Core::LocationNumberController location;
    Marrowick::Stonequay::Core::ILocationNumberController& number = location;
    EXPECT_EQ(number.LocationNumber(), 1);
    number.IncrementLocationNumber();
    EXPECT_EQ(number.LocationNumber(), 2);
}

} // namespace
