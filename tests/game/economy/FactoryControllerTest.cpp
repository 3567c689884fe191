/*
 * Checks how factory levels are bought, priced and turned into income. Each test builds a Fixture
 * with small ladders, sets the coins, and calls the controller, which reads rows from the config,
 * takes the price from the coins and hears upgrades over the signal bus. Levels are stored as row
 * indexes in a table that can be swapped for a saved one, so several tests compare an index with
 * the level number it leads to.
 */
#include "game/Scripts/Core/FactoryController.h"

#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/di/Container.h"

namespace {

// The price reported when there is no next level to buy. It doubles as the largest possible
// balance.
constexpr int64_t NoSuchLevel = std::numeric_limits<int64_t>::max();

// A row reads level, price to reach it, income at it: {2, 100, 10} costs 100 to reach from level 1
// and then brings 10.
std::shared_ptr<FactoryUpgradeData> Ladder(std::vector<FactoryUpgrade> rows) {
    return std::make_shared<FactoryUpgradeData>(std::move(rows));
}

// The config takes its ladders in the order wood, metal, rock, so the single row is metal's and
// the jumping levels are rock's.
struct Fixture {
    // Wood climbs 1-2-3; rock's levels jump (1, 2, 4); metal has a single row.
    explicit Fixture(
        std::shared_ptr<FactoryUpgradeData> wood = Ladder({{1, 0, 3}, {2, 100, 10}, {3, 250, 90}}))
        : Config(std::move(wood), Ladder({{1, 0, 16777217}}), Ladder({{1, 0, 5}, {2, 50, 7}, {4, 80, 9}})) {
        // Declared before the controller receives the bus and before a test fires an Upgrade on
        // it.
        Bus.DeclareSignal<Upgrade>();
        Factories.Construct(Config, Coins, Bus);
    }
    FactoryUpgradesConfig Config;
    CoinsController Coins;
    engine::di::SignalBus Bus;
    // Declared last, so it is destroyed before the config, coins and bus it was given.
    FactoryController Factories;
};

TEST(FactoryControllerTest, FreshLaddersStartOnTheirFirstRow) {
    Fixture f;
    EXPECT_EQ(f.Factories.GetCurrentLevel(FactoryType::Wood), 1);
    EXPECT_EQ(f.Factories.GetIncome(FactoryType::Wood), 3);
    // The price comes from the next row and the income from the current one.
    EXPECT_EQ(f.Factories.GetPrice(FactoryType::Wood), 100);
    EXPECT_FALSE(f.Factories.IsMax(FactoryType::Wood));
    EXPECT_FALSE(f.Factories.CanIncreaseLevel(FactoryType::Wood)); // no coins

    // A single row is the last row: nothing to buy, whatever the coins.
    f.Coins.Coins() = NoSuchLevel;
    EXPECT_TRUE(f.Factories.IsMax(FactoryType::Metal));
    EXPECT_EQ(f.Factories.GetPrice(FactoryType::Metal), NoSuchLevel); // the sentinel saturates
    // The balance equals the reported price here, so comparing the two would allow the purchase;
    // being on the last row has to forbid it.
    EXPECT_FALSE(f.Factories.CanIncreaseLevel(FactoryType::Metal));
}

TEST(FactoryControllerTest, BuyingWithExactlyThePrice) {
    Fixture f;
    std::vector<int32_t> levelsSeenBySubscriber;
    auto subscription = f.Coins.Coins().Subscribe(
        [&](int64_t) { levelsSeenBySubscriber.push_back(f.Factories.GetCurrentLevel(FactoryType::Wood)); });
    std::vector<FactoryType> changed;
    f.Factories.IncrementLevel(FactoryType::Wood); // no handler, no coins: nothing happens
    f.Factories.LevelChanged.Add([&](FactoryType type) {
        changed.push_back(type);
        EXPECT_EQ(f.Factories.GetCurrentLevel(type), 2); // handlers run after the index moved
    });

    f.Coins.Coins() = 100;
    ASSERT_TRUE(f.Factories.CanIncreaseLevel(FactoryType::Wood));
    // Drops the two entries made by subscribing and by setting the coins to 100, leaving just what
    // the purchase causes.
    levelsSeenBySubscriber.clear();
    f.Factories.IncrementLevel(FactoryType::Wood);

    EXPECT_EQ(f.Coins.Coins().Value(), 0);
    EXPECT_EQ(levelsSeenBySubscriber, std::vector<int32_t>{1}); // coin subscribers ran before the move
    // The table holds the row index, so 1 stands for level 2.
    EXPECT_EQ(f.Factories.CurrentLevels->At(FactoryType::Wood), 1);
    EXPECT_EQ(f.Factories.GetCurrentLevel(FactoryType::Wood), 2);
    EXPECT_EQ(changed, std::vector<FactoryType>{FactoryType::Wood});
    EXPECT_EQ(f.Factories.GetIncome(FactoryType::Wood), 10);
    EXPECT_EQ(f.Factories.GetPrice(FactoryType::Wood), 250);
}

TEST(FactoryControllerTest, TheLadderEndsOnItsLastRowOrAtAMissingLevel) {
    Fixture f;
    f.Coins.Coins() = 1000000;
    f.Factories.IncrementLevel(FactoryType::Wood);
    f.Factories.IncrementLevel(FactoryType::Wood);
    EXPECT_EQ(f.Factories.GetCurrentLevel(FactoryType::Wood), 3);
    EXPECT_TRUE(f.Factories.IsMax(FactoryType::Wood));
    EXPECT_EQ(f.Factories.GetPrice(FactoryType::Wood), NoSuchLevel);
    EXPECT_FALSE(f.Factories.CanIncreaseLevel(FactoryType::Wood));
    f.Factories.IncrementLevel(FactoryType::Wood);
    // The two purchases cost 100 + 250; the third call, made on the last row, took nothing.
    EXPECT_EQ(f.Coins.Coins().Value(), 1000000 - 350);

    // Rock's level 3 is missing: on level 2 it can climb no further though not on its last row.
    f.Factories.IncrementLevel(FactoryType::Rock);
    EXPECT_EQ(f.Factories.GetCurrentLevel(FactoryType::Rock), 2);
    EXPECT_FALSE(f.Factories.IsMax(FactoryType::Rock));
    // The row for level 4 costs 80 but is not offered, because the next level is sought by number,
    // 2 + 1 = 3, and not by position.
    EXPECT_EQ(f.Factories.GetPrice(FactoryType::Rock), NoSuchLevel);
    EXPECT_FALSE(f.Factories.CanIncreaseLevel(FactoryType::Rock));
}

TEST(FactoryControllerTest, IncomeUsesTheFloatProfitMultiplier) {
    struct Case {
        int64_t Income;
        std::vector<float> Upgrades;
        int64_t Expected;
    };
    // Income is multiplied by 1 plus the sum of the upgrades, in float, and the fraction is cut
    // off: 3 * 1.5 = 4.5 gives 4. Two upgrades of 0.5 add up to a factor of 2, so 5 gives 10;
    // multiplying them one after the other would give 11.25.
    const Case cases[] = {
        {3, {0.5f}, 4},        {10, {0.25f}, 12},
        {100, {0.1f}, 110},    {90, {0.3f}, 116},        // (1 + 0.3f) * 90 is 116.99999 in float
        {5, {0.5f, 0.5f}, 10}, {16777217, {}, 16777216}, // above 2^24 the float loses the last unit
    };
    for (const auto& c : cases) {
        // A new fixture for each case keeps upgrades from piling up across cases.
        Fixture f(Ladder({{1, 0, c.Income}}));
        for (float value : c.Upgrades) {
            f.Bus.Fire(Upgrade{value, UpgradeType::FactoryProfitWood});
        }
        // Neither of these may change wood's income, and a factor this large would show if one
        // did.
        f.Bus.Fire(Upgrade{5.0f, UpgradeType::TrucksSpeed});
        f.Bus.Fire(Upgrade{5.0f, UpgradeType::FactoryProfitRock});
        EXPECT_EQ(f.Factories.GetIncome(FactoryType::Wood), c.Expected) << c.Income;
    }
}

TEST(FactoryControllerTest, ASwappedInTableIsWrittenDirectly) {
    Fixture f;
    auto saved = std::make_shared<FactoryController::LevelTable>();
    saved->Set(FactoryType::Wood, 1);
    saved->Set(FactoryType::Rock, 0);
    saved->Set(FactoryType::Metal, 0);
    f.Factories.CurrentLevels = saved;
    // Index 1 is level 2, so the next row costs exactly 250.
    f.Coins.Coins() = 250;
    f.Factories.IncrementLevel(FactoryType::Wood);
    EXPECT_EQ(saved->At(FactoryType::Wood), 2);
}

TEST(FactoryControllerTest, AnIndexFromAnotherLadderFallsBackToTheNearestRow) {
    engine::ScopedLogCapture log;
    Fixture f;
    auto saved = std::make_shared<FactoryController::LevelTable>();
    // With three rows the valid indexes are 0 to 2, so 7 is read as the last row, level 3.
    saved->Set(FactoryType::Wood, 7); // Rock and Metal missing
    f.Factories.CurrentLevels = saved;
    EXPECT_EQ(f.Factories.GetCurrentLevel(FactoryType::Wood), 3);
    EXPECT_EQ(f.Factories.GetCurrentLevel(FactoryType::Wood), 3);
    EXPECT_EQ(f.Factories.GetCurrentLevel(FactoryType::Rock), 1);
    EXPECT_FALSE(f.Factories.CanIncreaseLevel(FactoryType::Wood));
    // Wood was read more than once and Rock had no entry, yet there is one warning: the bad index
    // is reported once, and an absent entry reads as the first row without a warning.
    EXPECT_EQ(log->Count(engine::LogLevel::Warning), 1);

    f.Coins.Coins() = 50;
    f.Factories.IncrementLevel(FactoryType::Rock);
    // Buying creates the absent entry: from the first row, 50 coins pay for index 1.
    EXPECT_EQ(saved->At(FactoryType::Rock), 1);
}

TEST(FactoryControllerTest, TheContainerInjectsItAndUpgradesReachIt) {
    engine::di::Container container;
    container.Bind<FactoryUpgradesConfig>().FromInstance(std::make_shared<FactoryUpgradesConfig>(
        Ladder({{1, 0, 3}}), Ladder({{1, 0, 3}}), Ladder({{1, 0, 3}})));
    container.Bind<CoinsController>();
    container.Bind<FactoryController>();
    container.InstallSignalBus();
    container.DeclareSignal<Upgrade>();
    // Resolved before the signal is fired, because a controller that does not exist yet could not
    // hear it.
    FactoryController& factories = container.Resolve<FactoryController>();
    container.Resolve<engine::di::SignalBus>().Fire(Upgrade{1.0f, UpgradeType::FactoryProfitMetal});
    // An upgrade of 1.0 doubles metal's income from 3 to 6, while wood keeps its 3.
    EXPECT_EQ(factories.GetIncome(FactoryType::Metal), 6);
    EXPECT_EQ(factories.GetIncome(FactoryType::Wood), 3);
}

} // namespace
