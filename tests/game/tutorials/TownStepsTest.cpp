// The construction steps on a fixture town that really runs: a wood factory with one truck, two
// plots (A and B) under Town/Plots, a road, the scheduler and a camera rig; every building level
// needs one truckload. The tutorial: a welcome, the first construction (the camera flies to the
// plot the factory served first) and the town's expansion once two plots are built.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "tests/game/tutorials/TutorialFixture.h"

namespace tutorialtest {
namespace {

using Strings = std::vector<std::string>;

class TownStepsTest : public TutorialSceneTest {
protected:
    // Runs frames until `done` holds (at most `seconds`); whether it did.
    bool RunUntil(const std::function<bool()>& done, double seconds = 60.0) {
        const int limit = static_cast<int>(seconds / harness.Step());
        for (int frame = 0; frame < limit && !done(); ++frame) {
            harness.Frames(1);
        }
        return done();
    }
    bool Shown(const std::string& step) const { return Panel(step).BlocksRaycasts(); }
    Factory& WoodFactory() const { return Get<Factory>("Town/Factories/WoodFactory"); }
    engine::Vector3 RigPosition() const { return harness.Find("CameraRig")->transform().Position(); }
    int BuiltPlots() const {
        return static_cast<int>(Get<ConstructionObject>("Town/Plots/A").IsBuilt()) +
               static_cast<int>(Get<ConstructionObject>("Town/Plots/B").IsBuilt());
    }
};

TEST_F(TownStepsTest, AFreshTownIsPlayedThroughTheTutorialAndTheNextStartRemembersIt) {
    Open("Town.json");
    harness.Frames(1);
    ASSERT_TRUE(Shown("Welcome"));
    ASSERT_TRUE(harness.Click("Tutorial/Steps/Welcome/Ok"));

    // The first construction step waits for the factory's first job, then flies to that plot.
    ASSERT_TRUE(RunUntil([&] { return Shown("FirstConstruction"); }));
    const ConstructionObject* first = WoodFactory().FirstBuiltObject();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(RigPosition(), first->transform().LocalPosition() + engine::Vector3(0.0f, 20.0f, -20.0f));
    EXPECT_TRUE(harness.Find("Tutorial/Hand/Picture")->ActiveSelf());
    EXPECT_TRUE(InputBlocker::IsCameraBlocked());
    ASSERT_TRUE(harness.Click("Tutorial/Steps/FirstConstruction/Ok"));
    EXPECT_FALSE(InputBlocker::IsCameraBlocked());

    // Two built plots open the last step.
    ASSERT_TRUE(RunUntil([&] { return Shown("Expand"); }));
    EXPECT_EQ(BuiltPlots(), 2);
    ASSERT_TRUE(harness.Click("Tutorial/Steps/Expand/Ok"));
    harness.Frames(1);
    EXPECT_EQ(Recorded(), (Strings{"welcome", "first_construction", "expand"}));
    EXPECT_EQ(Reported(), (Strings{"Welcome", "FirstConstruction", "Expand"}));
    EXPECT_EQ(Controller().CurrentStepIndex(), 3);
    EXPECT_EQ(harness.LogText(), "");

    // The next level start passes over every step within its initialise call.
    TutorialTestInstaller::Recorded = Recorded();
    Open("Town.json");
    EXPECT_EQ(Controller().CurrentStepIndex(), 3);
    harness.Seconds(5.0);
    EXPECT_FALSE(InputBlocker::IsCameraBlocked());
    EXPECT_FALSE(Shown("Welcome"));
    EXPECT_EQ(Reported().size(), 3u); // the events of the first run only
}

// The camera aims at the plot's position relative to its parent: the town keeps the plots'
// parent at the world origin, so a parent moved elsewhere makes the camera miss the plot.
TEST_F(TownStepsTest, TheCameraTargetIsThePlotsPositionInItsParentPlusTheOffset) {
    TutorialTestInstaller::Recorded = {"welcome"};
    Open("Town.json");
    harness.Find("Town/Plots")->transform().SetPosition({100.0f, 0.0f, 0.0f});
    ASSERT_TRUE(RunUntil([&] { return Shown("FirstConstruction"); }));
    const ConstructionObject* first = WoodFactory().FirstBuiltObject();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(RigPosition(), first->transform().LocalPosition() + engine::Vector3(0.0f, 20.0f, -20.0f));
    EXPECT_NE(RigPosition(), first->transform().Position() + engine::Vector3(0.0f, 20.0f, -20.0f));
}

TEST_F(TownStepsTest, TheExpansionStepWaitsForTwoBuiltPlotsInAnyOrder) {
    TutorialTestInstaller::Recorded = {"welcome", "first_construction"};
    Open("Town.json");
    ASSERT_TRUE(RunUntil([&] { return BuiltPlots() == 1; })) << harness.LogText();
    harness.Frames(2);
    EXPECT_FALSE(Shown("Expand"));
    ASSERT_TRUE(RunUntil([&] { return Shown("Expand"); }));
    EXPECT_EQ(BuiltPlots(), 2);
}

} // namespace
} // namespace tutorialtest
