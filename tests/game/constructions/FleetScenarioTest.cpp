// The fleet: spare trucks, the tutorial truck, truck upgrades, the counter and the job slots.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Animator.h"
#include "game/Scripts/Core/Upgrade.h"
#include "tests/game/constructions/TownFixture.h"

namespace {

// Each test gets a fresh harness and a town that is not open yet, so a test can still change the
// config before it calls Open.
class FleetTest : public testsupport::SceneTest {
protected:
    // The config is one static object shared by the tests, so it is replaced here to drop what an
    // earlier test added. A building needs 30 wood and no rock or metal.
    void SetUp() override { TownInstaller::Config() = TownConfig::Simple(30); }
    TownFixture town{harness};
};

TEST_F(FleetTest, TheTutorialTruckJoinsTheWoodFleetAndStartsItsTrips) {
    // This has to be in place before Open, because the level manager is given its tutorial
    // progress while the scene opens.
    TownInstaller::Config().Tutorials->CompletedTutorials.Add("add_first_truck_tutorial");
    ASSERT_TRUE(town.Open());
    town.Frames(1);
    Factory& wood = town.FactoryNamed("WoodFactory");
    // Three trucks stand in the scene and one comes from the pool of two, which leaves one spare.
    EXPECT_EQ(wood.TrucksCount(), 4);
    EXPECT_EQ(wood.GetFreeTruckCount(), 4); // each truck counted once
    EXPECT_EQ(wood.TruckPool().size(), 1u);
    EXPECT_EQ(town.Counter(), "4/4");
    // A truck from the pool is added at the end of the list, so back() is the new one.
    Truck* spare = wood.Trucks().back().getOrNull();
    ASSERT_NE(spare, nullptr);
    EXPECT_EQ(spare->gameObject().GetComponent<engine::Animator>()->TriggerCount("Spawn"), 1);
    EXPECT_EQ(spare->transform().Position(),
              harness.Find("Factories/WoodFactory/Spot")->transform().Position());
    // Taken from the pool it may start trips: it reaches the job with the others.
    ASSERT_TRUE(town.Seconds(5, [&] { return spare->IsActive(); }));
    EXPECT_TRUE(spare->gameObject().ActiveSelf());
    EXPECT_EQ(town.FactoryNamed("RockFactory").TrucksCount(), 1); // only the wood factory
}

TEST_F(FleetTest, AnEmptyPoolIsAWarningAndChangesNothing) {
    ASSERT_TRUE(town.Open());
    town.Frames(1);
    Factory& rock = town.FactoryNamed("RockFactory");
    // The rock factory has one truck and one spare: the first call makes it 2 and empties the
    // pool, the second finds nothing to take.
    rock.TakeTruckFromPool();
    EXPECT_EQ(rock.TrucksCount(), 2);
    EXPECT_FALSE(harness.Log().Contains("Truck pool is empty."));
    rock.TakeTruckFromPool();
    EXPECT_TRUE(harness.Log().Contains(engine::LogLevel::Warning, "Truck pool is empty."));
    EXPECT_EQ(rock.TrucksCount(), 2);
    EXPECT_EQ(rock.AvailableTrucksCount(), 2);
}

TEST_F(FleetTest, ALockedFactoryCountsNoTrucksInTheCounter) {
    ASSERT_TRUE(town.Open());
    town.Frames(1);
    Factory& rock = town.FactoryNamed("RockFactory");
    EXPECT_EQ(rock.TrucksCount(), 1);
    // TrucksCount counts the trucks the factory holds, locked or not, while GetTruckCount and
    // GetFreeTruckCount give 0 until its area is unlocked.
    EXPECT_EQ(rock.GetTruckCount(), 0);
    EXPECT_EQ(rock.GetFreeTruckCount(), 0);
    EXPECT_EQ(town.Counter(), "3/3"); // the wood trucks only
    town.Progression().SetFactoryTypes(FactoryType::Wood | FactoryType::Rock | FactoryType::Metal);
    town.Frames(1);
    // The text is free trucks, then all trucks, of the unlocked factories: 3 wood, 1 rock and 1
    // metal.
    EXPECT_EQ(town.Counter(), "5/5");
}

TEST_F(FleetTest, TruckUpgradesReachTheFleetAndTheSpareTrucksThatWakeLater) {
    TownConfig& config = TownInstaller::Config();
    // The last number of a row is the index looked up in the bought set. The fourth is the value
    // sent with the upgrade.
    config.Upgrades->Upgrades = {{"Capacity", "", 10, 2.9f, UpgradeType::TrucksCapacity, 10},
                                 {"Speed", "", 10, 0.5f, UpgradeType::TrucksSpeed, 11},
                                 {"Sites", "", 10, 1.0f, UpgradeType::MoreConstructions, 12}};
    config.Bought->AppliedUpgrades.Add(10); // bought in an earlier session
    config.Bought->AppliedUpgrades.Add(11);
    ASSERT_TRUE(town.Open());
    Truck& truck = town.TruckAt("WoodFactory/Truck1");
    EXPECT_EQ(truck.Capacity(), 5); // 3 from the trucks' data, then 2.9 truncated to 2
    const auto multiplier = [](Truck& t) {
        return t.gameObject().GetComponent<PathMover>()->SpeedMultiplier();
    };
    EXPECT_FLOAT_EQ(multiplier(truck), 0.5f);
    // The upgrade changes only the multiplier. The base speed stays at the 5 from the trucks'
    // data.
    EXPECT_FLOAT_EQ(truck.gameObject().GetComponent<PathMover>()->MoveSpeed(), 5.0f);

    // Bought now: the awake trucks hear it; the sleeping spare trucks will read the bought set.
    config.Bought->AppliedUpgrades.Add(12);
    // Firing the signal does not record a purchase, so the test adds index 12 to the bought set
    // and fires the matching upgrade itself.
    town.Bus().Fire(Upgrade{1.0f, UpgradeType::MoreConstructions});
    town.Frames(1);
    EXPECT_EQ(town.Scheduler().ConstructionsCount(), 2);
    Factory& wood = town.FactoryNamed("WoodFactory");
    wood.TakeTruckFromPool();
    Truck* spare = wood.Trucks().back().getOrNull();
    ASSERT_NE(spare, nullptr);
    ASSERT_TRUE(town.Seconds(5, [&] { return spare->IsActive(); }));
    // The spare truck was asleep when the upgrades were fired during Open, so equal values show
    // that it caught up on waking.
    EXPECT_EQ(spare->Capacity(), truck.Capacity());
    EXPECT_FLOAT_EQ(multiplier(*spare), multiplier(truck));
}

TEST_F(FleetTest, MoreConstructionsOpensMoreJobsTruncatingItsValue) {
    ASSERT_TRUE(town.Open());
    town.Frames(1);
    EXPECT_EQ(town.Scheduler().ProcessingObjects().size(), 1u);
    // 1.9 is cut to 1, so the single slot becomes two. Rounding would give three.
    town.Bus().Fire(Upgrade{1.9f, UpgradeType::MoreConstructions});
    EXPECT_EQ(town.Scheduler().ConstructionsCount(), 2);
    // The slot count changes at once, but the new job is opened only when a frame runs.
    town.Frames(1);
    EXPECT_EQ(town.Scheduler().ProcessingObjects().size(), 2u);
    // Three slots, but only the two wood plots are in an unlocked area.
    town.Bus().Fire(Upgrade{1.0f, UpgradeType::MoreConstructions});
    town.Frames(1);
    EXPECT_EQ(town.Scheduler().ProcessingObjects().size(), 2u);
    EXPECT_FALSE(town.Plot("C").Interactable());
    // Unlocking the rock area is enough to fill the waiting third slot with plot C; no further
    // upgrade is fired.
    town.Progression().SetFactoryTypes(FactoryType::Wood | FactoryType::Rock);
    town.Frames(1);
    EXPECT_EQ(town.Scheduler().ProcessingObjects().size(), 3u);
    EXPECT_TRUE(town.Plot("C").Interactable());
}

} // namespace
