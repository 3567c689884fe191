// Trucks, factories, constructions and the whole town going away while trips are on their way,
// and a seeded run that repeats.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/Scripts/Core/Upgrade.h"
#include "tests/game/constructions/TownFixture.h"

namespace {

class LifetimeTest : public testsupport::SceneTest {
protected:
    void SetUp() override { TownInstaller::Config() = TownConfig::Simple(30); }
    TownFixture town{harness};

    ConstructionObject* OpenJob() {
        const auto& jobs = town.Scheduler().ProcessingObjects();
        return jobs.empty() ? nullptr : jobs.front().getOrNull();
    }
    // Until every wood truck is on its way with a load.
    bool AllLoaded() {
        return town.Seconds(10, [&] {
            for (Truck* truck : town.TrucksOf("WoodFactory")) {
                if (!truck->IsActive() || !truck->HasResource()) {
                    return false;
                }
            }
            return true;
        });
    }
    void ExpectNoTaskErrors() {
        EXPECT_EQ(harness.Log().Count(engine::LogLevel::Exception), 0) << harness.LogText();
        EXPECT_FALSE(harness.Log().Contains("Unobserved")) << harness.LogText();
        EXPECT_FALSE(harness.Log().Contains("DeadReference")) << harness.LogText();
    }
};

TEST_F(LifetimeTest, ATruckDestroyedOnItsWayLeavesTheFleetAndItsJobStillGetsWood) {
    ASSERT_TRUE(town.Open());
    ASSERT_TRUE(AllLoaded());
    ConstructionObject* job = OpenJob();
    ASSERT_NE(job, nullptr);
    engine::Destroy(town.TruckAt("WoodFactory/Truck1").gameObject());
    town.Frames(1);
    Factory& wood = town.FactoryNamed("WoodFactory");
    EXPECT_EQ(wood.GetTruckCount(), 2);
    EXPECT_EQ(town.Counter(), "0/2");
    // The two left carry on until the job is built.
    ASSERT_TRUE(town.Seconds(120, [&] { return job->Level() == 1; }));
    EXPECT_EQ(town.Coins(), 6 * town.Count("EarnMoney 6"));
    EXPECT_EQ(wood.Trucks().size(), 2u);
    ExpectNoTaskErrors();
}

TEST_F(LifetimeTest, ATruckDestroyedRightAfterItWasSentLeavesTheFleetAndTheOthersDeliver) {
    ASSERT_TRUE(town.Open());
    Factory& wood = town.FactoryNamed("WoodFactory");
    town.Frames(1); // the factory starts and queues its trucks
    ASSERT_EQ(wood.GetFreeTruckCount(), 3);
    ASSERT_TRUE(town.Frames(60, [&] { return wood.GetFreeTruckCount() == 0; }));
    engine::Destroy(town.TruckAt("WoodFactory/Truck2").gameObject()); // sent, its trip not yet begun
    town.Frames(1);
    EXPECT_EQ(wood.GetTruckCount(), 2);
    EXPECT_EQ(wood.Trucks().size(), 2u);
    ASSERT_TRUE(town.Seconds(10, [&] { return town.Count("EarnMoney 6") == 2; }));
    ExpectNoTaskErrors();
}

TEST_F(LifetimeTest, ACancelledTruckIsQueuedAndSentAgain) {
    ASSERT_TRUE(town.Open());
    ASSERT_TRUE(AllLoaded());
    ConstructionObject* job = OpenJob();
    ASSERT_NE(job, nullptr);
    job->CancelTruck(FactoryType::Wood); // the last truck to register there
    EXPECT_FALSE(job->HasIncomingTruckFrom(FactoryType::Wood));
    Truck* cancelled = nullptr;
    for (Truck* truck : town.TrucksOf("WoodFactory")) {
        if (truck->AssignedFactoryType() == FactoryType::None) {
            EXPECT_EQ(cancelled, nullptr);
            cancelled = truck;
        }
    }
    ASSERT_NE(cancelled, nullptr);
    EXPECT_FALSE(cancelled->HasResource());
    job->CancelTruck(FactoryType::Wood); // nothing recorded any more: nothing happens
    // Its trip ends on the next frame; the factory queues it and sends it to the job again.
    ASSERT_TRUE(town.Seconds(2, [&] { return cancelled->IsActive() && cancelled->CurrentTarget() == job; }));
    EXPECT_TRUE(job->HasIncomingTruckFrom(FactoryType::Wood));
    ExpectNoTaskErrors();
}

TEST_F(LifetimeTest, AFactoryDestroyedWhileItsTrucksAreOnTheirWay) {
    ASSERT_TRUE(town.Open());
    ASSERT_TRUE(AllLoaded());
    ConstructionObject* job = OpenJob();
    ASSERT_NE(job, nullptr);
    engine::Destroy(town.FactoryNamed("WoodFactory").gameObject());
    town.Frames(1);
    EXPECT_EQ(town.Counter(), "0/0");
    EXPECT_EQ(job->IncomingFactoryTypes(), FactoryType::None);
    const int64_t coins = town.Coins();
    town.Seconds(20);
    EXPECT_EQ(town.Coins(), coins);
    ExpectNoTaskErrors();
}

TEST_F(LifetimeTest, AConstructionDestroyedWhileTrucksAreOnTheirWaySendsThemHome) {
    ASSERT_TRUE(town.Open());
    ASSERT_TRUE(AllLoaded());
    ConstructionObject* job = OpenJob();
    ASSERT_NE(job, nullptr);
    ConstructionObject* other = job == &town.Plot("A") ? &town.Plot("B") : &town.Plot("A");
    engine::Destroy(job->gameObject());
    town.Frames(1);
    Factory& wood = town.FactoryNamed("WoodFactory");
    EXPECT_EQ(wood.GetFreeTruckCount(), 3);
    for (Truck* truck : town.TrucksOf("WoodFactory")) {
        EXPECT_FALSE(truck->IsActive());
        EXPECT_FALSE(truck->HasResource());
    }
    // The scheduler drops the lost job and opens the other plot; the trucks go there.
    ASSERT_TRUE(town.Seconds(30, [&] { return other->ResourcesProgress() > 0; }));
    ExpectNoTaskErrors();
}

TEST_F(LifetimeTest, TheTownUnloadingWhileTripsAreOnTheirWay) {
    ASSERT_TRUE(town.Open());
    ASSERT_TRUE(AllLoaded());
    ASSERT_TRUE(harness.OpenBuilder("Empty", [](engine::Scene&) {}));
    harness.Frames(3);
    EXPECT_EQ(TownInstaller::Container(), nullptr);
    ExpectNoTaskErrors();
    // And the town opens again afterwards as new.
    ASSERT_TRUE(town.Open());
    town.Seconds(10);
    EXPECT_GT(town.Coins(), 0);
    ExpectNoTaskErrors();
}

struct RunResult {
    int64_t Coins = 0;
    int64_t Population = 0;
    std::vector<int32_t> Levels;
    std::vector<std::string> Journal;
    bool operator==(const RunResult&) const = default;
};

// Two minutes of a town with wood and rock open, two jobs at a time.
RunResult SeededRun(uint32_t seed) {
    TownInstaller::Config() = TownConfig::Simple();
    TownInstaller::Config().SetNeeds(6, 3, 0);
    testsupport::SceneHarness harness(seed, 1.0 / 30.0);
    TownFixture town(harness);
    RunResult result;
    if (!town.Open()) {
        ADD_FAILURE() << "the town did not open";
        return result;
    }
    town.Progression().SetFactoryTypes(FactoryType::Wood | FactoryType::Rock);
    town.Progression().SetMaxLevel(3);
    town.Bus().Fire(Upgrade{1.0f, UpgradeType::MoreConstructions});
    town.Seconds(120);
    result.Coins = town.Coins();
    result.Population = town.Population();
    for (const char* plot : {"A", "B", "C"}) {
        result.Levels.push_back(town.Plot(plot).Level());
    }
    result.Journal = town.journal;
    return result;
}

TEST(SeededTownTest, ASeededHeadlessRunGivesTheSameCoinsPopulationAndLevelsTwice) {
    const RunResult first = SeededRun(42);
    const RunResult second = SeededRun(42);
    EXPECT_GT(first.Population, 0);
    EXPECT_GT(first.Coins, 0);
    EXPECT_EQ(first.Coins, second.Coins);
    EXPECT_EQ(first.Population, second.Population);
    EXPECT_EQ(first.Levels, second.Levels);
    EXPECT_EQ(first.Journal, second.Journal);
}

} // namespace
