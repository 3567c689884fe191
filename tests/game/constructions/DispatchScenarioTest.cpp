// The town delivering on its own: dispatch, trips and the straight-back rule.

#include <gtest/gtest.h>

#include "game/Scripts/Core/Upgrade.h"
#include "tests/game/constructions/TownFixture.h"

namespace {

class DispatchTest : public testsupport::SceneTest {
protected:
    void SetUp() override { TownInstaller::Config() = TownConfig::Simple(30); }
    TownFixture town{harness};

    ConstructionObject* OpenJob() {
        const auto& jobs = town.Scheduler().ProcessingObjects();
        return jobs.empty() ? nullptr : jobs.front().getOrNull();
    }
};

TEST_F(DispatchTest, OneDispatchSendsEveryFreeTruckToTheSameJobAndTheTripsRegisterOnALaterFrame) {
    ASSERT_TRUE(town.Open());
    Factory& wood = town.FactoryNamed("WoodFactory");
    town.Frames(1); // the factory starts and queues its trucks
    ASSERT_EQ(wood.GetFreeTruckCount(), 3);
    ASSERT_TRUE(town.Frames(60, [&] { return wood.GetFreeTruckCount() == 0; }));
    ConstructionObject* job = OpenJob();
    ASSERT_NE(job, nullptr);
    // Sent, but not on their way yet: the job still looks free of wood.
    for (Truck* truck : town.TrucksOf("WoodFactory")) {
        EXPECT_FALSE(truck->IsActive());
        EXPECT_EQ(truck->CurrentTarget(), nullptr);
    }
    EXPECT_EQ(job->IncomingFactoryTypes(), FactoryType::None);

    town.Frames(1);
    EXPECT_EQ(town.Counter(), "0/3");
    for (Truck* truck : town.TrucksOf("WoodFactory")) {
        EXPECT_TRUE(truck->IsActive());
        EXPECT_EQ(truck->CurrentTarget(), job);
        EXPECT_EQ(truck->AssignedFactoryType(), FactoryType::Wood);
    }
    EXPECT_TRUE(job->HasIncomingTruckFrom(FactoryType::Wood));
    EXPECT_FALSE(job->HasIncomingTruckFrom(FactoryType::Rock));
}

TEST_F(DispatchTest, ATruckBackFromAJobThatHasSomeOfItsKindAndNeedsMoreGoesStraightBack) {
    ASSERT_TRUE(town.Open());
    Factory& wood = town.FactoryNamed("WoodFactory");
    town.Frames(1); // the factory starts and queues its trucks
    ASSERT_EQ(wood.GetFreeTruckCount(), 3);
    ASSERT_TRUE(town.Frames(60, [&] { return wood.GetFreeTruckCount() == 0; }));
    ConstructionObject* job = OpenJob();
    ASSERT_NE(job, nullptr);
    const ResourceProgress& record = *job->Resources().Find(FactoryType::Wood);

    // Ten loads of 3 fill the need of 30; until then no truck comes back to the queue, and every
    // truck on a trip is on its way to this job.
    bool delivered = false;
    const bool completed = town.Seconds(120, [&] {
        delivered = delivered || record.ResourcesProgress > 0;
        if (delivered && record.ResourcesProgress > 0) {
            EXPECT_EQ(wood.GetFreeTruckCount(), 0);
            for (Truck* truck : town.TrucksOf("WoodFactory")) {
                if (truck->IsActive()) {
                    EXPECT_EQ(truck->CurrentTarget(), job);
                }
            }
        }
        return job->Level() == 1;
    });
    ASSERT_TRUE(completed);
    EXPECT_EQ(town.Count("CompleteBuilding 1"), 1);
    EXPECT_EQ(town.Count("EarnMoney 6"), 10);
}

TEST_F(DispatchTest, AJobWithAnotherKindOnTheWayIsPreferredOverANearerOne) {
    TownInstaller::Config().SetNeeds(6, 3, 0);
    ASSERT_TRUE(town.Open());
    town.Progression().SetFactoryTypes(FactoryType::Wood | FactoryType::Rock);
    town.Bus().Fire(Upgrade{2.0f, UpgradeType::MoreConstructions}); // all three plots open
    engine::GameObject& woodFactory = town.FactoryNamed("WoodFactory").gameObject();
    woodFactory.SetActive(false); // as the factory panel keeps it until we say

    Truck& rockTruck = town.TruckAt("RockFactory/Truck1");
    ASSERT_TRUE(town.Frames(60, [&] { return rockTruck.IsActive(); }));
    ConstructionObject& c = town.Plot("C");
    EXPECT_EQ(rockTruck.CurrentTarget(), &c); // nearest to the rock factory
    EXPECT_EQ(town.Scheduler().ProcessingObjects().size(), 3u);

    woodFactory.SetActive(true);
    ASSERT_TRUE(town.Frames(60, [&] { return town.TruckAt("WoodFactory/Truck1").IsActive(); }));
    // Plot A is much nearer the wood factory, but C already has rock on its way.
    for (Truck* truck : town.TrucksOf("WoodFactory")) {
        EXPECT_EQ(truck->CurrentTarget(), &c);
    }
    EXPECT_EQ(c.IncomingFactoryTypes(), FactoryType::Wood | FactoryType::Rock);
    EXPECT_EQ(town.Plot("A").IncomingFactoryTypes(), FactoryType::None);
}

TEST_F(DispatchTest, DeliveriesAreCappedAtTheNeedButPaidInFull) {
    TownInstaller::Config().SetNeeds(4, 3, 0); // the rock never comes: its factory stays off
    ASSERT_TRUE(town.Open());
    town.FactoryNamed("RockFactory").gameObject().SetActive(false);
    ASSERT_TRUE(town.Seconds(30, [&] { return town.Count("EarnMoney 6") == 3; }));
    ConstructionObject* job = OpenJob();
    ASSERT_NE(job, nullptr);
    // Three loads of 3 wood at 2 coins a unit: 9 units paid, 4 counted.
    EXPECT_EQ(job->Resources().Find(FactoryType::Wood)->ResourcesProgress, 4);
    EXPECT_EQ(job->ResourcesProgress(), 4);
    EXPECT_EQ(job->ResourcesToUpgrade(), 7);
    EXPECT_EQ(town.Coins(), 18);
    EXPECT_EQ(job->Level(), 0);
    EXPECT_EQ(town.Count("CompleteBuilding 1"), 0);
    // Nothing more of wood is sent to it while it waits for its rock.
    town.Seconds(10);
    EXPECT_EQ(town.Coins(), 18);
    EXPECT_EQ(town.FactoryNamed("WoodFactory").GetFreeTruckCount(), 3);
}

} // namespace
