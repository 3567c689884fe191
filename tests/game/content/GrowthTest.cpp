#include <gtest/gtest.h>

#include "tests/game/content/CityTown.h"

namespace towntest {
namespace {

constexpr uint32_t Seed = 7;
constexpr double Step = 1.0 / 30.0;

class GrowthTest : public ::testing::Test {
protected:
    testsupport::SceneHarness harness{Seed, Step};
    CityTown town{harness};
};

// Idle play: nobody touches the town, and still trucks deliver, coins and population rise and
// plots get built, minute after minute.
TEST_F(GrowthTest, LeftAloneTheTownGrowsOnItsOwn) {
    ASSERT_TRUE(town.Open()) << harness.LogText();
    TownPlayer watcher(harness, town, 0.0);
    int64_t coins = town.Coins();
    int64_t population = town.Population();
    int32_t built = town.BuiltPlots();
    for (int minute = 1; minute <= 3; ++minute) {
        watcher.Play(60.0);
        EXPECT_GT(town.Coins(), coins) << "minute " << minute;
        EXPECT_GT(town.Population(), population) << "minute " << minute;
        EXPECT_GE(town.BuiltPlots(), built) << "minute " << minute;
        coins = town.Coins();
        population = town.Population();
        built = town.BuiltPlots();
    }
    ASSERT_TRUE(watcher.Seen().FirstBuilding.has_value());
    EXPECT_LT(*watcher.Seen().FirstBuilding, 30.0) << "a new player sees a building within half a minute";
    EXPECT_GE(town.BuiltPlots(), 5);
}

// The player the balance assumes earns the first factory star within a few minutes, takes the
// truck it offers, and sees buildings raised past level 1 once the first modernisation arrives.
TEST_F(GrowthTest, APlayerEarnsTheFirstStarAndRaisesBuildings) {
    ASSERT_TRUE(town.Open()) << harness.LogText();
    TownPlayer player(harness, town, 10.0);
    player.Play(300.0);
    ASSERT_TRUE(player.Seen().FirstStar.has_value());
    EXPECT_LT(*player.Seen().FirstStar, 240.0);
    EXPECT_GE(town.FactoryOf(FactoryType::Wood).TrucksCount(), 2);
    EXPECT_GT(town.LevelSum(), town.BuiltPlots()) << "some building stands above level 1";
    EXPECT_GE(player.UpgradesBought(), 1);
}

} // namespace
} // namespace towntest
