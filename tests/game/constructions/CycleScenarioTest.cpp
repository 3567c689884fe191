// Build, upgrade and repair as the town grows on its own, and what the player gets for each.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/game/constructions/TownFixture.h"

namespace {

class CycleTest : public testsupport::SceneTest {
protected:
    // Every job needs one load of wood: each delivery to an open job completes it.
    void SetUp() override { TownInstaller::Config() = TownConfig::Simple(3); }
    TownFixture town{harness};

    int Deliveries() const { return town.Count("EarnMoney 6"); }
};

TEST_F(CycleTest, BuildThenRepairAtTheCapThenUpgradeOnceTheCapIsRaised) {
    ASSERT_TRUE(town.Open());
    ConstructionObject& a = town.Plot("A");
    ConstructionObject& b = town.Plot("B");

    // The first delivery builds the first job: paid, counted, sounded, rewarded.
    ASSERT_TRUE(town.Seconds(30, [&] { return town.Count("CompleteBuilding 1") == 1; }));
    town.Frames(1);
    ASSERT_GE(town.journal.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(town.journal.begin(), town.journal.begin() + 4),
              (std::vector<std::string>{"EarnMoney 6", "CompleteBuilding 1", "population +10", "sound"}));
    EXPECT_EQ(town.Coins(), 6);
    EXPECT_EQ(town.Population(), 10);

    // Both wood plots built and then repaired, again and again: at cap 1 nothing rises past level 1.
    ASSERT_TRUE(town.Seconds(240, [&] { return town.Count("population +5") >= 4; }));
    EXPECT_EQ(a.Level(), 1);
    EXPECT_EQ(b.Level(), 1);
    EXPECT_EQ(town.ShownStage("A"), "L1");
    EXPECT_EQ(town.ShownStage("B"), "L1");
    EXPECT_EQ(town.Count("CompleteBuilding 1"), 2); // repairs count no building
    EXPECT_EQ(town.Count("population +10"), 2);
    EXPECT_EQ(town.Count("sound"), 2 + town.Count("population +5"));
    EXPECT_EQ(town.Population(), 20 + 5 * town.Count("population +5"));
    // Every load is paid in full, also the late ones that find their job already done.
    EXPECT_EQ(town.Coins(), 6 * Deliveries());
    EXPECT_GT(Deliveries(), town.Count("sound"));

    // A modernisation raises the cap: the next jobs are upgrades to level 2.
    town.Progression().SetMaxLevel(2);
    ASSERT_TRUE(town.Seconds(120, [&] { return a.Level() == 2 && b.Level() == 2; }));
    EXPECT_EQ(town.ShownStage("A"), "L2");
    EXPECT_EQ(town.Count("CompleteBuilding 1"), 4);
    EXPECT_EQ(town.Count("population +20"), 2);
    EXPECT_EQ(a.State(), ConstructionState::Built);
    // And at the new cap they turn into repair jobs again.
    const int repairs = town.Count("population +10");
    ASSERT_TRUE(town.Seconds(60, [&] { return town.Count("population +10") > repairs; }));
    EXPECT_EQ(a.Level(), 2);
    EXPECT_EQ(b.Level(), 2);
    EXPECT_EQ(town.Coins(), 6 * Deliveries());
}

TEST_F(CycleTest, ALateLoadThatWouldRaiseABuildingPastTheCapIsPaidButEndsTheJob) {
    ASSERT_TRUE(town.Open());
    ConstructionObject& a = town.Plot("A");
    a.SetLevel(1); // at the cap of 1, as a repair job just completed would leave it
    const int64_t coins = town.Coins();
    a.ApplyResources(3, FactoryType::Wood); // enough for the upgrade to level 2
    EXPECT_EQ(a.Level(), 1);
    EXPECT_EQ(a.Resources().Find(FactoryType::Wood)->ResourcesProgress, 0);
    EXPECT_FALSE(a.Interactable());
    EXPECT_EQ(town.Coins(), coins + 6);
    EXPECT_EQ(town.Count("CompleteBuilding 1"), 0);
    EXPECT_EQ(town.journal.back(), "EarnMoney 6");
}

// A part-filled plot draws its trucks straight back; at the cap nothing may part-fill one, or every
// truck of the kind would shuttle to a plot that is no job while the open jobs wait.
TEST_F(CycleTest, APartLoadAtTheCapAddsNothingSoNoTruckIsSentBack) {
    ASSERT_TRUE(town.Open());
    ConstructionObject& a = town.Plot("A");
    a.SetLevel(1);
    const int64_t coins = town.Coins();
    a.ApplyResources(1, FactoryType::Wood); // a third of the upgrade's need
    EXPECT_EQ(a.Level(), 1);
    EXPECT_EQ(a.Resources().Find(FactoryType::Wood)->ResourcesProgress, 0);
    EXPECT_FALSE(a.Interactable());
    EXPECT_EQ(town.Coins(), coins + 2);
    EXPECT_EQ(town.journal.back(), "EarnMoney 2");
}

TEST_F(CycleTest, ALateLoadBelowTheCapCountsTowardsTheNextJob) {
    ASSERT_TRUE(town.Open());
    town.Progression().SetMaxLevel(3);
    ConstructionObject& a = town.Plot("A");
    a.SetLevel(1);
    a.ApplyResources(3, FactoryType::Wood); // never opened, yet its whole need is met
    EXPECT_EQ(a.Level(), 2);
    EXPECT_EQ(town.ShownStage("A"), "L2");
    EXPECT_EQ(town.Count("CompleteBuilding 1"), 1);
    EXPECT_EQ(town.Count("population +20"), 1);
}

TEST_F(CycleTest, ARestoredLevelIsABuiltBuildingThatIsRepairedAtOrAboveTheCap) {
    ASSERT_TRUE(town.Open());
    ConstructionObject& a = town.Plot("A");
    ConstructionObject& b = town.Plot("B");
    struct Case {
        int32_t Saved;
        int32_t Level;
        ConstructionState State;
        const char* Stage;
    };
    const Case cases[] = {
        {-2, 0, ConstructionState::NotBuilt, ""},
        {0, 0, ConstructionState::NotBuilt, ""},
        {3, 3, ConstructionState::Built, "L3"},
        {7, 4, ConstructionState::Built, "L4"},
    };
    for (const Case& c : cases) {
        b.SetLevel(c.Saved);
        EXPECT_EQ(b.Level(), c.Level) << c.Saved;
        EXPECT_EQ(b.State(), c.State) << c.Saved;
        EXPECT_EQ(town.ShownStage("B"), c.Stage) << c.Saved;
    }
    a.SetLevel(3);
    b.SetLevel(3);
    town.Frames(1);
    // Level 3 stands above the cap of 1: the scheduler's job is a repair with the repair row's needs.
    ConstructionObject* job = town.Scheduler().ProcessingObjects().front().getOrNull();
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->State(), ConstructionState::NeedsRepair);
    ASSERT_TRUE(
        town.Seconds(30, [&] { return town.Count("population +15") == 1; })); // the level-3 repair reward
    EXPECT_EQ(a.Level(), 3);
    EXPECT_EQ(b.Level(), 3);
    EXPECT_EQ(town.Count("CompleteBuilding 1"), 0);
}

TEST_F(CycleTest, AMissingRowKeepsTheOldNeedsWithAWarning) {
    auto& rows = TownInstaller::Config().Buildings->NewBuildings()->Entries;
    std::erase_if(rows, [](const ResourceSpawnEntry& row) { return row.BuildingLevel == 2; });
    ASSERT_TRUE(town.Open());
    town.Progression().SetMaxLevel(4);
    ConstructionObject& a = town.Plot("A");
    a.ApplyResources(3, FactoryType::Wood); // builds level 1; the level-2 needs are not in the data
    EXPECT_EQ(a.Level(), 1);
    EXPECT_TRUE(
        harness.Log().Contains(engine::LogLevel::Warning, "No NewBuildings row for area Wood at level 2"));
    EXPECT_EQ(a.ResourcesToUpgrade(), 3); // not 0, which would complete the next job at once
    EXPECT_EQ(a.Level(), 1);
}

TEST_F(CycleTest, AKindWithoutARecordPaysNothingButTheCompletionCheckStillRuns) {
    TownInstaller::Config().SetNeeds(0, 0, 0);
    ASSERT_TRUE(town.Open());
    ConstructionObject& a = town.Plot("A");
    a.ApplyResources(3, FactoryType::Wood | FactoryType::Rock);
    EXPECT_TRUE(harness.Log().Contains(engine::LogLevel::Warning, "Unknown factory type: Wood, Rock"));
    EXPECT_EQ(town.Coins(), 0);
    EXPECT_EQ(a.Level(), 1); // needs of 0 are met at once
    EXPECT_EQ(town.journal, (std::vector<std::string>{"CompleteBuilding 1", "population +10"}));
}

TEST_F(CycleTest, OpeningABuildJobShowsTheSiteAndAPartialLoadKeepsItShown) {
    TownInstaller::Config().SetNeeds(6, 0, 0);
    ASSERT_TRUE(town.Open());
    ConstructionObject& a = town.Plot("A");
    engine::GameObject& site = *harness.Find("Plots/A/Site");
    const auto ruinsShown = [&] {
        return harness.Find("Plots/A/Ruins/R1")->ActiveSelf() ||
               harness.Find("Plots/A/Ruins/R2")->ActiveSelf();
    };
    EXPECT_TRUE(ruinsShown()); // one ruin at random when the plot woke
    EXPECT_FALSE(site.ActiveSelf());
    a.SetInteractable(true);
    EXPECT_FALSE(ruinsShown());
    EXPECT_TRUE(site.ActiveSelf());
    EXPECT_EQ(harness.Find("Plots/A")->GetComponent<engine::Animator>()->TriggerCount("Show"), 1);
    a.ApplyResources(3, FactoryType::Wood);
    EXPECT_TRUE(site.ActiveSelf());
    a.ApplyResources(3, FactoryType::Wood);
    EXPECT_FALSE(site.ActiveSelf());
    EXPECT_EQ(town.ShownStage("A"), "L1");
    EXPECT_FALSE(a.Interactable());
    EXPECT_EQ(harness.Find("Plots/A")->GetComponent<engine::Animator>()->TriggerCount("Show"), 2);
}

} // namespace
