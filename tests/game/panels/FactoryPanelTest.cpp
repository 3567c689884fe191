#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshShape.h"
#include "engine/services/Haptics.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/Scripts/Core/FactoryView.h"
#include "game/Scripts/Core/QuestProgress.h"
#include "game/Scripts/UI/FactoryUI.h"
#include "game/Scripts/UI/MoveSignal.h"
#include "game/Scripts/Utils/PurchaseFeedback.h"
#include "tests/game/panels/PanelTown.h"

namespace {

// Later paths extend earlier ones, so the order of these lines matters when they are initialised.
const std::string Wood = "WorldCanvas/FactoryPanels/WoodPanel";
const std::string WoodRoot = Wood + "/Root";
const std::string WoodActive = WoodRoot + "/Active";

class FactoryPanelTest : public testsupport::SceneTest {
protected:
    void SetUp() override {
        // The configuration outlives a single test, and one test below swaps its ladders, so it is
        // reset before the town is built from it.
        PanelsInstaller::Config() = PanelsConfig::Default();
        ASSERT_TRUE(town.Open()) << harness.LogText();
    }
    // A test below replaces the vibration hook with a lambda that refers to its own local
    // variables. Left in place, a later purchase would call into variables that are gone. TearDown
    // also runs after a failed ASSERT, so the hook is put back in that case too.
    void TearDown() override { PurchaseFeedback::Restore(); }

    FactoryUI& Panel(const std::string& path = Wood) { return town.Get<FactoryUI>(path); }
    // Keeps the level-up events and drops the rest, since opening a town also reports the unlocked
    // factories. The order of reporting is kept.
    std::vector<std::string> LevelUpEvents() const {
        std::vector<std::string> found;
        for (const std::string& line : harness.AnalyticsLines()) {
            if (line.find("factory_levelup") != std::string::npos) {
                found.push_back(line);
            }
        }
        return found;
    }
    // The row is a parameter because the open panel and the reward tooltip each have a row of five
    // stars of their own.
    int ShownStars(const std::string& row) const {
        int shown = 0;
        for (int i = 1; i <= 5; ++i) {
            shown += town.Object(row + "/Star" + std::to_string(i)).ActiveSelf() ? 1 : 0;
        }
        return shown;
    }
    // Joins the names of the lit stages. An empty string means that none is lit, and two at once
    // would read "Stage1Stage2", so comparing with a single name also proves that the other stages
    // are off.
    std::string ShownStage(const std::string& factory = "WoodFactory") const {
        std::string shown;
        for (int i = 1; i <= 5; ++i) {
            const std::string name = "Stage" + std::to_string(i);
            if (town.Object("Town/Factories/" + factory + "/Stages/" + name).ActiveSelf()) {
                shown += name;
            }
        }
        return shown;
    }
    float Fill() const { return town.Get<engine::ui::Image>(WoodActive + "/Progress").FillAmount(); }
    // Needs the collapsed form on screen, as the button sits in it. A failed ASSERT in here ends
    // this method and not the test that called it.
    void Expand() { ASSERT_TRUE(town.Click(WoodRoot + "/Inactive/ShowButton")); }

    PanelTown town{harness};
};

TEST_F(FactoryPanelTest, StartsCollapsedWithTheFactoryTexts) {
    town.Coins().Coins() = 2500;
    town.Population().Population() = 1234;
    // The panel reads coins and population while a frame runs, so the new amounts appear after
    // this. Its texts are written even while the open form is hidden.
    town.Frames(1);
    EXPECT_FALSE(town.Shown(WoodActive));
    EXPECT_TRUE(town.Shown(WoodRoot + "/Inactive"));
    EXPECT_EQ(town.TextOf(WoodActive + "/Level"), "1 lvl");
    EXPECT_EQ(town.TextOf(WoodActive + "/Reward"), "2/wood");
    EXPECT_EQ(town.TextOf(WoodActive + "/Trucks"), "x1");
    // The price in plain digits; coins and population in the short form.
    EXPECT_EQ(town.TextOf(WoodActive + "/UpgradeButton/ButtonText"), "1500");
    // 2500 shortens to 2.5K and 1234 to 1.2K, while the price of 1500 keeps its digits.
    EXPECT_EQ(town.TextOf(WoodActive + "/Coins"), "2.5K");
    EXPECT_EQ(town.TextOf(WoodActive + "/Population"), "1.2K");
    // 2500 coins cover the price of 1500, so the button can be pressed and the mark calls for it.
    EXPECT_TRUE(town.Get<engine::ui::Button>(WoodActive + "/UpgradeButton").Interactable());
    EXPECT_TRUE(town.Object(WoodActive + "/UpgradeButton/ExclamationMark").ActiveSelf());
    EXPECT_EQ(town.TextOf(WoodActive + "/Title"), "Factory"); // authored, never written

    Expand();
    EXPECT_TRUE(town.Shown(WoodActive));
    EXPECT_FALSE(town.Shown(WoodRoot + "/Inactive"));
    ASSERT_TRUE(town.Click(WoodActive + "/HideButton"));
    EXPECT_FALSE(town.Shown(WoodActive));
}

TEST_F(FactoryPanelTest, StarsAndProgressBarFollowTheLevelBands) {
    struct Case {
        int32_t level;
        int stars;
        float fill;
    };
    // Stars come at 10, 25, 50, 75 and 100, and the bar runs from the first level of a band to its
    // last. Level 5 gives (5 - 1) / (9 - 1) = 0.5, level 17 gives (17 - 10) / (24 - 10) = 0.5 and
    // level 80 gives (80 - 75) / (100 - 75) = 0.2. Level 100 earns the fifth star but ends the
    // last band instead of opening another, so its bar is full.
    for (const Case& c : std::vector<Case>{{1, 0, 0.0f},
                                           {5, 0, 0.5f},
                                           {9, 0, 1.0f},
                                           {10, 1, 0.0f},
                                           {17, 1, 0.5f},
                                           {24, 1, 1.0f},
                                           {25, 2, 0.0f},
                                           {50, 3, 0.0f},
                                           {75, 4, 0.0f},
                                           {80, 4, 0.2f},
                                           {100, 5, 1.0f}}) {
        town.SetLevel(FactoryType::Wood, c.level);
        town.Frames(1);
        EXPECT_EQ(ShownStars(WoodActive + "/Stars"), c.stars) << c.level;
        // The tooltip's stars have to match the panel's at each level, whether or not the tooltip
        // is on screen.
        EXPECT_EQ(ShownStars(WoodRoot + "/RewardTooltip/Stars"), c.stars) << c.level;
        EXPECT_NEAR(Fill(), c.fill, 1e-6) << c.level;
        EXPECT_EQ(town.TextOf(WoodActive + "/Level"), std::to_string(c.level) + " lvl");
    }
}

TEST_F(FactoryPanelTest, PurchaseFromNineToTenEarnsTheFirstStar) {
    town.SetLevel(FactoryType::Wood, 9);
    // Exactly the price of one upgrade, so the purchase leaves 0 and the button must switch itself
    // off afterwards.
    town.Coins().Coins() = 1500;
    town.Frames(1);
    // Level 9 is the last before the first star, so the bar is full.
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    EXPECT_FALSE(town.Shown(WoodActive + "/AddTruckButton")); // one truck, no star
    std::vector<std::string> journal;
    engine::Animator& animator = town.Get<engine::Animator>(Wood);
    // Notes the level and the number of pump animations at the moment of the vibration. Level 9
    // and 0 pumps show that neither the animation nor the level change has happened yet.
    PurchaseFeedback::VibrateMediumImpact = [&] {
        journal.push_back("vibrate level " +
                          std::to_string(town.Levels().GetCurrentLevel(FactoryType::Wood)) + " pumps " +
                          std::to_string(animator.TriggerCount("Pump")));
    };
    // Writes to the same journal, so the order of the two notes is the order of the calls. Level
    // 10 in this one shows that the level is raised before the quest progress is sent.
    town.Bus().Subscribe<QuestProgress>([&](const QuestProgress& progress) {
        journal.push_back("quest " + ToString(progress.Type) + " " + std::to_string(int(progress.Value)) +
                          " level " + std::to_string(town.Levels().GetCurrentLevel(FactoryType::Wood)));
    });
    Expand();
    // Drops the sounds made so far, including any from opening the panel, so that the list checked
    // below belongs to the purchase.
    town.sounds.clear();
    ASSERT_TRUE(town.Click(WoodActive + "/UpgradeButton"));

    // Vibration, then the animation, then the level, then the quest progress; no purchase sound.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"vibrate level 9 pumps 0", "quest UpgradeFactoryWood 1 level 10"}));
    EXPECT_EQ(animator.TriggerCount("Pump"), 1);
    EXPECT_EQ(town.Coins().Coins().Value(), 0);
    // The star is the one sound of this purchase.
    EXPECT_EQ(town.sounds, std::vector<std::string>{"NewStar"});
    EXPECT_TRUE(town.Shown(WoodRoot + "/RewardTooltip"));
    EXPECT_EQ(ShownStage(), "Stage1");
    ASSERT_EQ(LevelUpEvents().size(), 1u);
    // The event carries the number of stars and not the level: 1 here, although the factory has
    // just reached level 10.
    EXPECT_NE(LevelUpEvents()[0].find(R"({"name":"factory_level","value":"1"})"), std::string::npos)
        << LevelUpEvents()[0];
    EXPECT_NE(LevelUpEvents()[0].find(R"({"name":"factory_name","value":"Wood"})"), std::string::npos);
    // Level 10 is the first of the next band, so the full bar starts again at 0.
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
    // One truck and one star: the trucks do not outnumber the stars, so another truck is offered.
    EXPECT_TRUE(town.Shown(WoodActive + "/AddTruckButton"));
    // Coins ran out: the button and the mark follow at once.
    EXPECT_FALSE(town.Get<engine::ui::Button>(WoodActive + "/UpgradeButton").Interactable());
    EXPECT_FALSE(town.Object(WoodActive + "/UpgradeButton/ExclamationMark").ActiveSelf());

    // Gives later frames the chance to send the event a second time.
    town.Seconds(1.0);
    EXPECT_EQ(LevelUpEvents().size(), 1u); // once per change
}

TEST_F(FactoryPanelTest, PurchaseWithEveryFactoryAtAHundredCountsForAllFactories) {
    // The default ladder ends at level 100, where no purchase is possible. With 110 rows a factory
    // at 100 can still be upgraded. The town is opened again so that it is built with the longer
    // ladders.
    PanelsInstaller::Config().FactoryUpgrades = PanelsConfig::Ladders(110);
    ASSERT_TRUE(town.Open());
    std::vector<QuestType> fired;
    // Subscribed after the town was opened again, so that the handler listens on the bus of the
    // town that is now running.
    town.Bus().Subscribe<QuestProgress>(
        [&](const QuestProgress& progress) { fired.push_back(progress.Type); });
    // All three have to be unlocked: a locked kind hides its panel, and then there would be
    // nothing to click.
    town.Progression().SetFactoryTypes(FactoryType::Wood | FactoryType::Rock | FactoryType::Metal);
    town.SetLevel(FactoryType::Wood, 100);
    town.SetLevel(FactoryType::Rock, 100);
    town.SetLevel(FactoryType::Metal, 99);
    town.Coins().Coins() = 100000;
    town.Frames(1);
    // The purchase that lifts the last one to 100 counts for its own kind.
    ASSERT_TRUE(town.Click("WorldCanvas/FactoryPanels/MetalPanel/Root/Inactive/ShowButton"));
    ASSERT_TRUE(town.Click("WorldCanvas/FactoryPanels/MetalPanel/Root/Active/UpgradeButton"));
    // The kind of progress is chosen by the levels before the purchase. At the first click metal
    // is at 99, so its own type is sent; at this second one all three are at 100, so
    // UpgradeAllFactories is sent in its place and not in addition.
    ASSERT_TRUE(town.Click("WorldCanvas/FactoryPanels/MetalPanel/Root/Active/UpgradeButton"));
    EXPECT_EQ(fired,
              (std::vector<QuestType>{QuestType::UpgradeFactoryMetal, QuestType::UpgradeAllFactories}));
}

TEST_F(FactoryPanelTest, LastLadderRowReadsMaxLevel) {
    town.SetLevel(FactoryType::Wood, 100);
    // Far more than any price here needs, so the switched-off button is explained by the end of
    // the ladder and not by a lack of coins.
    town.Coins().Coins() = 1000000;
    town.Frames(1);
    EXPECT_EQ(town.TextOf(WoodActive + "/UpgradeButton/ButtonText"), "Max Lvl");
    EXPECT_FALSE(town.Get<engine::ui::Button>(WoodActive + "/UpgradeButton").Interactable());
    EXPECT_FALSE(town.Object(WoodActive + "/UpgradeButton/ExclamationMark").ActiveSelf());
}

TEST_F(FactoryPanelTest, AddTruckShowsWhileTrucksDoNotOutnumberStars) {
    town.SetLevel(FactoryType::Wood, 10);
    Panel().Restore(); // the star is taken as shown
    town.Frames(1);
    Expand();
    ASSERT_TRUE(town.Shown(WoodActive + "/AddTruckButton"));
    // Haptic requests are collected across tests, so they are cleared before the click that is to
    // make exactly one.
    engine::services::Haptics::ClearRequests();
    town.sounds.clear();
    ASSERT_TRUE(town.Click(WoodActive + "/AddTruckButton"));
    EXPECT_EQ(town.sounds, std::vector<std::string>{"TruckAdded"});
    EXPECT_EQ(engine::services::Haptics::Requests().size(), 1u);
    // Two trucks now stand against one star, so the offer disappears. The second star at level 25
    // makes it two against two and brings the offer back.
    EXPECT_EQ(town.FactoryOf("WoodFactory").TrucksCount(), 2);
    EXPECT_EQ(town.TextOf(WoodActive + "/Trucks"), "x2");
    EXPECT_FALSE(town.Shown(WoodActive + "/AddTruckButton"));

    // The second star offers another truck.
    town.SetLevel(FactoryType::Wood, 25);
    town.Frames(1);
    EXPECT_TRUE(town.Shown(WoodActive + "/AddTruckButton"));
}

TEST_F(FactoryPanelTest, AddTruckWithAnEmptyPoolStillAnswersAndStaysVisible) {
    Factory& factory = town.FactoryOf("WoodFactory");
    // Takes away the spare trucks; the factory keeps the one it already has.
    factory.SetTruckPool({});
    town.SetLevel(FactoryType::Wood, 10);
    Panel().Restore();
    town.Frames(1);
    Expand();
    engine::services::Haptics::ClearRequests();
    town.sounds.clear();
    ASSERT_TRUE(town.Click(WoodActive + "/AddTruckButton"));
    // The player gets sound and vibration for the tap even though no truck could be added; the
    // failure shows in the log.
    EXPECT_EQ(town.sounds, std::vector<std::string>{"TruckAdded"});
    EXPECT_EQ(engine::services::Haptics::Requests().size(), 1u);
    EXPECT_TRUE(harness.Log().Contains("Truck pool is empty."));
    EXPECT_EQ(factory.TrucksCount(), 1);
    // The count is still one truck for one star, so the condition for the button has not changed.
    EXPECT_TRUE(town.Shown(WoodActive + "/AddTruckButton"));
}

TEST_F(FactoryPanelTest, RestoreShowsTheStageTakesOneTruckPerStarBeyondTheFirstAndAnnouncesNothing) {
    struct Case {
        int32_t level;
        int32_t trucks;
        const char* stage;
    };
    const std::vector<Case> cases{{9, 1, ""}, {24, 1, "Stage1"}, {30, 2, "Stage2"}, {80, 4, "Stage4"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(town.Open());
        town.SetLevel(FactoryType::Wood, c.level);
        Panel().Restore();
        town.sounds.clear();
        town.Frames(2);
        EXPECT_EQ(town.FactoryOf("WoodFactory").TrucksCount(), c.trucks) << c.level;
        EXPECT_TRUE(town.sounds.empty()) << c.level;
        EXPECT_TRUE(LevelUpEvents().empty()) << c.level;
        EXPECT_FALSE(town.Shown(WoodRoot + "/RewardTooltip")) << c.level;
        EXPECT_EQ(ShownStage(), c.stage) << c.level; // the restored stars' stage, with no fuss
    }
}

TEST_F(FactoryPanelTest, RestoreWithTooFewSpareTrucksNamesEachMissingOne) {
    town.SetLevel(FactoryType::Wood, 100); // five stars: four trucks wanted, three spare
    Panel().Restore();
    // No frame has run, so the trucks are added inside Restore. The factory starts with one and
    // receives the three spare ones, which makes 4 where five stars ask for 5.
    EXPECT_EQ(town.FactoryOf("WoodFactory").TrucksCount(), 4);
    // Each truck that could not be found logs its own line, so the number of lines is the number
    // of missing trucks.
    int missing = 0;
    for (const std::string& line : harness.LogLines()) {
        missing += line.find("Truck pool is empty.") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(missing, 1) << harness.LogText();
}

TEST_F(FactoryPanelTest, RewardTooltipFadesOutThreeSecondsAfterTheLastStar) {
    engine::ui::CanvasGroup& tooltip = town.Get<engine::ui::CanvasGroup>(WoodRoot + "/RewardTooltip");
    // Restore is not called here, so the next frame treats this as a new star and starts the
    // three-second timer.
    town.SetLevel(FactoryType::Wood, 10);
    town.Seconds(0.5);
    EXPECT_TRUE(town.Shown(WoodRoot + "/RewardTooltip"));
    EXPECT_FLOAT_EQ(tooltip.Alpha(), 1.0f);
    town.Seconds(2.0);
    // Set 2.5 s after the first star, while its timer still has half a second to go. The new star
    // has to replace that timer.
    town.SetLevel(FactoryType::Wood, 25); // the first timer never fires
    // By now 5.4 s have passed since the first star but 2.9 s since the second. Had the first
    // timer survived, the tooltip would be long gone.
    town.Seconds(2.9);
    EXPECT_TRUE(town.Shown(WoodRoot + "/RewardTooltip"));
    EXPECT_FLOAT_EQ(tooltip.Alpha(), 1.0f);
    // 3.4 s after the second star, which covers the three seconds of waiting and the short fade.
    town.Seconds(0.5);
    EXPECT_FALSE(town.Shown(WoodRoot + "/RewardTooltip"));
    // One sound for each star, at level 10 and at level 25; the restarted timer adds none.
    EXPECT_EQ(town.sounds, (std::vector<std::string>{"NewStar", "NewStar"}));
}

TEST_F(FactoryPanelTest, NewStarDuringTheFadeOutStopsItAndShowsTheTooltipAgain) {
    engine::ui::CanvasGroup& tooltip = town.Get<engine::ui::CanvasGroup>(WoodRoot + "/RewardTooltip");
    town.SetLevel(FactoryType::Wood, 10);
    // Three seconds of waiting and 0.15 s of fading, which is half of a fade of 0.3 s.
    town.Seconds(3.15); // half way out
    ASSERT_TRUE(town.Shown(WoodRoot + "/RewardTooltip"));
    // Makes sure that the fade is really running. Without this the test could pass without ever
    // stopping one.
    ASSERT_LT(tooltip.Alpha(), 1.0f);
    town.SetLevel(FactoryType::Wood, 25);
    // Longer than the rest of the fade. If the old fade went on beside the new display, the
    // tooltip would be faint or hidden by now.
    town.Seconds(1.0);
    EXPECT_TRUE(town.Shown(WoodRoot + "/RewardTooltip"));
    EXPECT_FLOAT_EQ(tooltip.Alpha(), 1.0f);
}

TEST_F(FactoryPanelTest, LockedKindHidesItsPanelAndSwitchesItsFactoryOff) {
    const std::string rock = "WorldCanvas/FactoryPanels/RockPanel/Root";
    // The panel applies the lock while a frame runs, and it switches off both of its own forms as
    // well as the factory in the town.
    town.Frames(1);
    EXPECT_FALSE(town.Shown(rock + "/Active"));
    EXPECT_FALSE(town.Shown(rock + "/Inactive"));
    EXPECT_FALSE(town.Object("Town/Factories/RockFactory").ActiveSelf());
    // Unlocking is enough: in the next frame the panel itself turns the factory on again and shows
    // its collapsed form.
    town.Progression().RegisterType(FactoryType::Rock);
    town.Frames(1);
    EXPECT_TRUE(town.Shown(rock + "/Inactive"));
    EXPECT_TRUE(town.Object("Town/Factories/RockFactory").ActiveSelf());
}

TEST_F(FactoryPanelTest, TapOnTheFactoryExpandsItsPanel) {
    town.Frames(1);
    auto& view = town.Get<Marrowick::Stonequay::Core::FactoryView>("Town/Factories/WoodFactory");
    // Checked before the tap, so that the later true can come from this tap alone.
    EXPECT_FALSE(view.WasPressed());
    ASSERT_TRUE(town.Click("Town/Factories/WoodFactory"));
    EXPECT_TRUE(view.WasPressed());
    EXPECT_TRUE(town.Shown(WoodActive));
}

TEST_F(FactoryPanelTest, TapWhosePressedObjectIsNoFactoryChangesNothing) {
    // A tap handler on a sign beside the factory: the pressed object carries no Factory.
    engine::GameObject& sign = engine::GameObject::Create("Sign");
    sign.transform().SetPosition({4.0f, 0.0f, 6.0f});
    // Gives the sign a body that a tap can hit.
    auto& shape = sign.AddComponent<engine::MeshShape>();
    shape.SetSize({2.0f, 2.0f, 2.0f});
    auto& view = sign.AddComponent<Marrowick::Stonequay::Core::FactoryView>();
    // The view is wired to a real panel. So if the tap does nothing, that is because the pressed
    // object has no Factory, and not because there was no panel to open.
    view.SetFactoryUI(&Panel());
    town.Frames(1);
    const auto at = harness.ScreenPositionOf(sign);
    ASSERT_TRUE(at.has_value());
    // Proves that the sign is what lies under the finger. A tap that missed it would leave the
    // panel closed too, and the checks below would pass for the wrong reason.
    ASSERT_EQ(engine::ui::EventSystem::Instance().Raycast(*at).Object, &sign);
    ASSERT_TRUE(town.Click("Sign"));
    EXPECT_FALSE(view.WasPressed());
    EXPECT_FALSE(town.Shown(WoodActive));
}

TEST_F(FactoryPanelTest, CameraPanCollapsesThePanelUnlessItsBackgroundIsPressed) {
    town.Frames(1);
    Expand();
    // A finger on the background; a move signal from elsewhere leaves the panel open.
    const auto background = harness.ScreenPositionOf(town.Object(WoodActive + "/Background"));
    ASSERT_TRUE(background.has_value());
    harness.Touches().Frame().Down(0, *background + engine::Vector2(-200.0f, 0.0f));
    // The press is handled in this frame; the signal sent after it then finds the background held.
    town.Frames(1);
    town.Bus().Fire(MoveSignal{});
    EXPECT_TRUE(town.Shown(WoodActive));
    // The finger is lifted before the pan begins, because a background that is still pressed would
    // keep the panel open.
    harness.Touches().Frame().Up(0, *background + engine::Vector2(-200.0f, 0.0f));
    town.Frames(1);

    // A pan over the ground collapses it.
    const engine::Vector2 ground{540.0f, 300.0f};
    // The touches are queued one per frame: a press, two moves of 40 pixels each and a lift.
    // Nothing here fires the signal by hand, so the camera's own handling of the drag has to send
    // it.
    harness.Touches().Frame().Down(0, ground);
    harness.Touches().Frame().Down(0, ground + engine::Vector2(0.0f, 40.0f));
    harness.Touches().Frame().Down(0, ground + engine::Vector2(0.0f, 80.0f));
    harness.Touches().Frame().Up(0, ground + engine::Vector2(0.0f, 80.0f));
    // One frame for each of the four queued touch steps.
    town.Frames(4);
    EXPECT_FALSE(town.Shown(WoodActive));
    EXPECT_TRUE(town.Shown(WoodRoot + "/Inactive"));
}

TEST_F(FactoryPanelTest, RootFollowsTheFactoryAndHidesBehindTheCamera) {
    town.Frames(1);
    engine::Camera& camera = town.Get<engine::Camera>("CameraRig/MainCamera");
    // This panel hangs at a point 5 above the factory's origin, and the centre of its root has to
    // land on the projection of that point.
    const engine::Vector3 anchor =
        town.Object("Town/Factories/WoodFactory").transform().Position() + engine::Vector3(0.0f, 5.0f, 0.0f);
    const engine::Vector3 expected = camera.WorldToScreenPoint(anchor);
    const auto& root = town.Get<engine::ui::RectTransform>(WoodRoot);
    const engine::Vector2 onScreen = root.ScreenRect().Center();
    EXPECT_NEAR(onScreen.x, expected.x, 0.5f);
    EXPECT_NEAR(onScreen.y, expected.y, 0.5f);

    // Turn the view away: the anchor lies behind the camera.
    engine::Transform& view = town.Object("CameraRig/MainCamera").transform();
    // With the view turned by 180 degrees the anchor's projection no longer means a visible place,
    // so the root is switched off.
    view.SetLocalRotation(engine::Euler(0.0f, 180.0f, 0.0f));
    town.Frames(1);
    EXPECT_FALSE(town.Shown(WoodRoot));
    view.SetLocalRotation(engine::Euler(55.0f, 0.0f, 0.0f));
    // Coming back shows that the hiding can be undone: what switches the root on and off runs
    // outside the root and goes on while it is hidden.
    town.Frames(1);
    EXPECT_TRUE(town.Shown(WoodRoot));
}

} // namespace

// The template on its own: no factory, no canvas. It names what is missing and stays hidden.
TEST(FactoryPanelTemplateTest, OpensAloneAndNamesItsMissingFactory) {
    testsupport::SceneHarness harness;
    // The types have to be known to the registry before the file is opened, as its components are
    // created by name while it loads.
    PanelsInstaller::RegisterTestTypes(harness.Registry());
    ASSERT_TRUE(harness.OpenFile(testsupport::SourcePath("content/prefabs/FactoryPanel.json")))
        << harness.LogText();
    // Several frames without a factory may log the missing target once and not once per frame.
    harness.Frames(3);
    EXPECT_EQ(harness.Log().Count(engine::LogLevel::Warning), 1) << harness.LogText();
    EXPECT_TRUE(harness.Log().Contains("[FactoryUI] FactoryPanel: _target is not set."));
    EXPECT_FALSE(harness.Find("FactoryPanel/Root")->ActiveSelf());
}
