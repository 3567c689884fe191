/*
 * Checks the tooltips that offer an area for unlocking, driven through the fixture town. A test
 * sets the population or the unlocked area types, runs frames and presses the button, then looks
 * at the quest signals gathered in quests, the analytics lines, the scene's objects and the
 * progression. The order of these steps makes the case: an area may be unlocked before the first
 * frame, after it, or by the press itself. The last test opens the tooltip template by itself,
 * outside the town.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/Scripts/Core/QuestProgress.h"
#include "game/Scripts/Core/UnlockAreaTooltip.h"
#include "tests/game/panels/PanelTown.h"

namespace {

const std::string Rock = "WorldCanvas/Unlock/RockTooltip";
const std::string Metal = "WorldCanvas/Unlock/MetalTooltip";

class UnlockTooltipTest : public testsupport::SceneTest {
protected:
    void SetUp() override {
        // The configuration is static and outlives a test, so it is put back before Open()
        // installs the bindings from it.
        PanelsInstaller::Config() = PanelsConfig::Default(); // rock at 1000, metal at 5000
        ASSERT_TRUE(town.Open()) << harness.LogText();
        town.Bus().Subscribe<QuestProgress>([this](const QuestProgress& progress) {
            // The cast drops the fraction, so a value of 2.0 is recorded as "UnlockFactory 2"
            // rather than with the decimals std::to_string gives a float.
            quests.push_back(ToString(progress.Type) + " " +
                             std::to_string(static_cast<int>(progress.Value)));
        });
    }
    engine::ui::Button& Button(const std::string& tooltip) {
        return town.Get<engine::ui::Button>(tooltip + "/Root/UnlockButton");
    }
    std::string Label(const std::string& tooltip) {
        return town.TextOf(tooltip + "/Root/UnlockButton/ButtonText");
    }
    std::vector<std::string> UnlockEvents() const {
        std::vector<std::string> found;
        // Matches on the raw line, which leaves out other events and keeps the order in which they
        // were logged.
        for (const std::string& line : harness.AnalyticsLines()) {
            if (line.find("factory_unlock") != std::string::npos) {
                found.push_back(line);
            }
        }
        return found;
    }

    // The harness belongs to the base class and so is constructed before the town, which keeps a
    // reference to it.
    PanelTown town{harness};
    std::vector<std::string> quests;
};

TEST_F(UnlockTooltipTest, ButtonFollowsThePopulationAgainstTheThreshold) {
    struct Case {
        int64_t population;
        bool rockPressable;
        std::string rock;
        bool metalPressable;
        std::string metal;
    };
    // The rows sit on both sides of the thresholds: 999 keeps rock locked and 1000 opens it, so
    // reaching the number is enough. 1000 and 1500 also show that metal goes by its own threshold
    // of 5000.
    for (const Case& c : std::vector<Case>{{0, false, "0/1K", false, "0/5K"},
                                           {999, false, "999/1K", false, "999/5K"},
                                           {1000, true, "1K/1K", false, "1K/5K"},
                                           {1500, true, "1.5K/1K", false, "1.5K/5K"},
                                           {5000, true, "5K/1K", true, "5K/5K"}}) {
        // No frame runs between this assignment and the checks, so button and label have to follow
        // the value at once.
        town.Population().Population() = c.population;
        EXPECT_EQ(Button(Rock).Interactable(), c.rockPressable) << c.population;
        EXPECT_EQ(Label(Rock), c.rock);
        EXPECT_EQ(Button(Metal).Interactable(), c.metalPressable) << c.population;
        EXPECT_EQ(Label(Metal), c.metal);
    }
}

TEST_F(UnlockTooltipTest, UnlockingRockOpensTheAreaAndRemovesTooltipAndFog) {
    // 1500 is past rock's 1000 but short of metal's 5000.
    town.Population().Population() = 1500;
    town.Frames(1);
    ASSERT_TRUE(town.Shown(Rock + "/Root"));
    ASSERT_TRUE(town.Click(Rock + "/Root/UnlockButton"));
    EXPECT_EQ(quests, std::vector<std::string>{"UnlockFactory 2"});
    EXPECT_TRUE(town.Progression().HasFactoryType(FactoryType::Rock));
    ASSERT_EQ(UnlockEvents().size(), 1u);
    EXPECT_NE(UnlockEvents()[0].find(R"({"name":"factory_name","value":"Rock"})"), std::string::npos);
    EXPECT_EQ(town.Population().Population().Value(), 1500); // not spent
    const auto& reward = town.Get<engine::ui::CanvasGroup>("WorldCanvas/Rewards/RockReward");
    EXPECT_FLOAT_EQ(reward.Alpha(), 1.0f);
    EXPECT_TRUE(reward.Interactable());
    EXPECT_TRUE(reward.BlocksRaycasts());
    // The harness's Find gives null for an object that is gone, where town.Object() would throw.
    EXPECT_EQ(harness.Find(Rock), nullptr);
    EXPECT_EQ(harness.Find("Town/Fog/RockFog"), nullptr);
    EXPECT_NE(harness.Find("Town/Fog/MetalFog"), nullptr);

    // Later population changes reach nothing that is gone.
    town.Population().Population() = 9000;
    town.Frames(1);
    EXPECT_EQ(harness.Log().Count(engine::LogLevel::Error), 0) << harness.LogText();
}

TEST_F(UnlockTooltipTest, ASecondClickBeforeTheRemovalUnlocksNothingMore) {
    town.Population().Population() = 1500;
    town.Frames(1);
    // Invoked directly with no frame in between, so that the second press still meets the tooltip;
    // Button() would throw if it were already gone.
    Button(Rock).OnClick.Invoke();
    Button(Rock).OnClick.Invoke();
    town.Frames(1);
    EXPECT_EQ(quests, std::vector<std::string>{"UnlockFactory 2"});
    EXPECT_EQ(UnlockEvents().size(), 1u);
}

TEST_F(UnlockTooltipTest, MetalTooltipWaitsForRock) {
    // 6000 is past metal's 5000, so it is the locked rock area, not the population, that keeps the
    // metal tooltip hidden. Its button is pressable even then, which is why visibility and
    // Interactable() are checked separately.
    town.Population().Population() = 6000;
    town.Frames(2);
    EXPECT_FALSE(town.Shown(Metal + "/Root"));
    EXPECT_TRUE(Button(Metal).Interactable());
    ASSERT_TRUE(town.Click(Rock + "/Root/UnlockButton"));
    town.Frames(1);
    EXPECT_TRUE(town.Shown(Metal + "/Root"));
    ASSERT_TRUE(town.Click(Metal + "/Root/UnlockButton"));
    EXPECT_EQ(quests, (std::vector<std::string>{"UnlockFactory 2", "UnlockFactory 3"}));
    EXPECT_EQ(town.Progression().GetCurrentType(), FactoryType::Metal);
    EXPECT_EQ(harness.Find(Metal), nullptr);
    EXPECT_EQ(harness.Find("Town/Fog/MetalFog"), nullptr);
}

TEST_F(UnlockTooltipTest, AnAreaUnlockedEarlierIsClearedOnTheFirstFrameWithoutEffects) {
    // Set before the first frame, as for a town whose rock area was opened in an earlier session:
    // the tooltip and fog must go without a signal, an event or a shown reward.
    town.Progression().SetFactoryTypes(FactoryType::Wood | FactoryType::Rock);
    town.Population().Population() = 1500;
    town.Frames(1);
    EXPECT_EQ(harness.Find(Rock), nullptr);
    EXPECT_EQ(harness.Find("Town/Fog/RockFog"), nullptr);
    EXPECT_TRUE(quests.empty());
    EXPECT_TRUE(UnlockEvents().empty());
    const auto& reward = town.Get<engine::ui::CanvasGroup>("WorldCanvas/Rewards/RockReward");
    EXPECT_FLOAT_EQ(reward.Alpha(), 0.0f); // its authored state
    EXPECT_FALSE(reward.Interactable());
    EXPECT_TRUE(town.Shown(Metal + "/Root"));
}

TEST_F(UnlockTooltipTest, AClickOnAnAreaAlreadyUnlockedSendsNothing) {
    town.Population().Population() = 1500;
    town.Frames(1);
    // The area is unlocked by other means after the tooltip's first frame, while its button can
    // still be pressed. That press must send nothing, and one frame later the tooltip is gone.
    town.Progression().SetFactoryTypes(FactoryType::Wood | FactoryType::Rock);
    Button(Rock).OnClick.Invoke();
    town.Frames(1);
    EXPECT_TRUE(quests.empty());
    EXPECT_TRUE(UnlockEvents().empty());
    EXPECT_EQ(harness.Find(Rock), nullptr);
}

TEST_F(UnlockTooltipTest, TooltipHangsOverItsAreaAndHidesBehindTheCamera) {
    town.Frames(1);
    engine::Camera& camera = town.Get<engine::Camera>("CameraRig/MainCamera");
    // The tooltip's centre is expected where a point 5 units above the area projects on the
    // screen, give or take half a pixel.
    const engine::Vector3 expected = camera.WorldToScreenPoint(
        town.Object("Town/Areas/RockArea").transform().Position() + engine::Vector3(0.0f, 5.0f, 0.0f));
    const engine::Vector2 shown = town.Get<engine::ui::RectTransform>(Rock + "/Root").ScreenRect().Center();
    EXPECT_NEAR(shown.x, expected.x, 0.5f);
    EXPECT_NEAR(shown.y, expected.y, 0.5f);
    // Half a turn puts the area behind the camera, so the tooltip has to hide although its target
    // still exists.
    town.Object("CameraRig/MainCamera").transform().SetLocalRotation(engine::Euler(0.0f, 180.0f, 0.0f));
    town.Frames(1);
    EXPECT_FALSE(town.Shown(Rock + "/Root"));
}

} // namespace

TEST(UnlockAreaTooltipTemplateTest, OpensAloneAndNamesWhatIsMissing) {
    testsupport::SceneHarness harness;
    ASSERT_TRUE(harness.OpenFile(testsupport::SourcePath("content/prefabs/UnlockAreaTooltip.json")))
        << harness.LogText();
    harness.Frames(3);
    EXPECT_TRUE(harness.Log().Contains("[UnlockAreaTooltip] UnlockAreaTooltip: _target is not set."))
        << harness.LogText();
    // One warning after three frames: the unset target is reported once, not again on each frame.
    EXPECT_EQ(harness.Log().Count(engine::LogLevel::Warning), 1) << harness.LogText();
    EXPECT_FALSE(harness.Find("UnlockAreaTooltip/Root")->ActiveSelf());
}
