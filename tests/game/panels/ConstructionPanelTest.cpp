/*
 * Sets up a construction plot in a small town and reads back what the panel above it shows. The
 * panel picks up most changes on a timed refresh, so a test first changes the plot, then lets time
 * run, and reads texts, icons and bars last. Clicks and move signals act at once, and the position
 * follows the plot in each frame, so those checks need little or no waiting. A test that changes
 * the shared configuration opens the town again before it looks. The last two tests do without the
 * town and open the panel template and the spawner alone.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/Scripts/Core/ConstructionObject.h"
#include "game/Scripts/UI/ConstructionSite.h"
#include "game/Scripts/UI/MoveSignal.h"
#include "game/Scripts/Utils/ConstructionSiteSpawner.h"
#include "tests/game/panels/PanelTown.h"

namespace {

// Paths in the scene tree, each built from one above it. They are set in the order written here,
// so a path has to come after the one it extends.
const std::string Site = "WorldCanvas/Sites/PlotASite";
const std::string Root = Site + "/Root";
const std::string Active = Root + "/Active";
const std::string Small = Root + "/Inactive/ShowButton";

class ConstructionPanelTest : public testsupport::SceneTest {
protected:
    // The configuration is shared by all tests of the program, and one test below empties a table
    // in it. It is set back before the town opens, so that each test starts from the defaults.
    void SetUp() override {
        PanelsInstaller::Config() = PanelsConfig::Default();
        ASSERT_TRUE(town.Open()) << harness.LogText();
    }
    // Looked up again on each call, because some tests open the town a second time and a kept
    // reference would then point to the old plot.
    ConstructionObject& Plot() { return town.Get<ConstructionObject>("Town/Plots/PlotA"); }
    // Opens the plot as a job in the given state and lets the panel refresh.
    void OpenJob(ConstructionState state, int32_t level) {
        Plot().SetState(state);
        Plot().SetAuthoredLevel(level);
        Plot().SetInteractable(true);
        // Being interactable is what makes the plot a job. A tenth of a second is longer than the
        // 0.05 s between refreshes, so the panel has taken in the new state when this returns.
        town.Seconds(0.1);
    }
    // Replaces both numbers for one kind and leaves the others alone. It does not refresh the
    // panel: a caller lets time run before reading the result.
    void SetNeeds(FactoryType kind, int32_t need, int32_t received) {
        Plot().Resources()[kind] = ResourceProgress{need, received};
    }
    // Looks at the object's own switch and ignores its parents. Most tests leave the panel
    // collapsed, so its rows and icons are not on screen, yet they can still be checked this way;
    // town.Shown is for what is really visible.
    bool On(const std::string& path) const { return town.Object(path).ActiveSelf(); }
    // Gives the number of lit stars, not which ones they are.
    int Stars() const {
        int shown = 0;
        for (int i = 1; i <= 4; ++i) {
            shown += On(Active + "/Stars/Star" + std::to_string(i)) ? 1 : 0;
        }
        return shown;
    }
    // Joins the lit icons into one string, the large ones first and each small one after a space,
    // as in "IconBuild IconBuildSmall". A second icon lit by mistake makes the string longer, so
    // one comparison also proves that the others are off.
    std::string Icons() const {
        std::string on;
        for (const char* icon : {"IconBuild", "IconModernize", "IconRepair"}) {
            if (On(Active + "/" + icon)) {
                on += icon;
            }
        }
        for (const char* icon : {"IconBuildSmall", "IconModernizeSmall", "IconRepairSmall"}) {
            if (On(Small + "/" + icon)) {
                on += std::string(" ") + icon;
            }
        }
        return on;
    }
    float Fill(const std::string& bar) const { return town.Get<engine::ui::Image>(bar).FillAmount(); }

    // harness belongs to the base class and therefore exists before this member is built from it.
    PanelTown town{harness};
};

TEST_F(ConstructionPanelTest, ShowsNothingUntilTheConstructionIsAJob) {
    town.Seconds(0.2);
    // The plot is not interactable at first, so both the open and the collapsed form stay hidden,
    // however many refreshes pass.
    EXPECT_FALSE(town.Shown(Active));
    EXPECT_FALSE(town.Shown(Root + "/Inactive"));
    Plot().SetInteractable(true);
    town.Seconds(0.06); // within one refresh
    EXPECT_TRUE(town.Shown(Root + "/Inactive"));
    EXPECT_FALSE(town.Shown(Active));
}

TEST_F(ConstructionPanelTest, TitleIconsStarsAndRewardByJob) {
    struct Case {
        ConstructionState state;
        int32_t level;
        FactoryType unlocked;
        std::string title;
        std::string icons;
        int stars;
        std::string reward;
    };
    // The kinds are flags and can be combined, so a single value describes all unlocked areas.
    const FactoryType rock = FactoryType::Wood | FactoryType::Rock;
    const FactoryType all = rock | FactoryType::Metal;
    for (const Case& c : std::vector<Case>{
             {ConstructionState::NotBuilt, 0, FactoryType::Wood, "New building", "IconBuild IconBuildSmall",
              0, "10"},
             {ConstructionState::Built, 2, FactoryType::Wood, "Modernization",
              "IconModernize IconModernizeSmall", 2, "30"},
             {ConstructionState::Built, 4, FactoryType::Wood, "Modernization",
              "IconModernize IconModernizeSmall", 4, "40"},
             {ConstructionState::NeedsRepair, 3, FactoryType::Wood, "Repairing", "IconRepair IconRepairSmall",
              3, "15"},
             // The reward of the most advanced unlocked area: the row the completed job pays.
             {ConstructionState::NotBuilt, 0, rock, "New building", "IconBuild IconBuildSmall", 0, "1K"},
             {ConstructionState::NeedsRepair, 3, all, "Repairing", "IconRepair IconRepairSmall", 3, "2K"},
         }) {
        // A fresh town for each case, so that the level, the state and the unlocked areas of the
        // case before do not carry over.
        ASSERT_TRUE(town.Open());
        // Has to come before OpenJob, since the refresh that runs in there chooses the reward by
        // the unlocked areas. The same new building pays 10 with wood alone and 1K once rock is
        // open.
        town.Progression().SetFactoryTypes(c.unlocked);
        OpenJob(c.state, c.level);
        EXPECT_EQ(town.TextOf(Active + "/Title"), c.title) << c.title << c.level;
        // The strings hold the large and the small icon together, so the open and the collapsed
        // form must agree on the kind of job.
        EXPECT_EQ(Icons(), c.icons) << c.title << c.level;
        EXPECT_EQ(Stars(), c.stars) << c.title << c.level;
        EXPECT_EQ(town.TextOf(Active + "/Reward"), c.reward) << c.title << c.level;
    }
}

TEST_F(ConstructionPanelTest, RowsMarkersAndCountsByKind) {
    OpenJob(ConstructionState::NotBuilt, 0);
    // Only rock is needed: the other rows hide and read 0/0.
    SetNeeds(FactoryType::Wood, 0, 0);
    // With wood at 0/0 the bars depend on rock alone: 3 of 8 gives 0.375, both on the open panel
    // and on the small button.
    SetNeeds(FactoryType::Rock, 8, 3);
    town.Seconds(0.1);
    EXPECT_FALSE(On(Active + "/Wood"));
    EXPECT_TRUE(On(Active + "/Rock"));
    EXPECT_FALSE(On(Active + "/Metal"));
    EXPECT_EQ(town.TextOf(Active + "/Wood/Count"), "0/0");
    EXPECT_EQ(town.TextOf(Active + "/Rock/Count"), "3/8");
    EXPECT_EQ(town.TextOf(Active + "/Metal/Count"), "0/0");
    EXPECT_TRUE(On(Active + "/Rock/Attention"));
    EXPECT_FALSE(On(Active + "/Rock/Cancel"));
    // The small button has one marker for the whole job. Through this test it is lit while a kind
    // that is still short has no truck on the way: first rock has none, then its truck arrives and
    // the marker goes out.
    EXPECT_TRUE(On(Small + "/Attention"));
    EXPECT_FLOAT_EQ(Fill(Active + "/Progress"), 3.0f / 8.0f);
    EXPECT_FLOAT_EQ(Fill(Small + "/Progress"), 3.0f / 8.0f);

    // A rock truck on the way: its cancel marker replaces the row marker.
    Plot().SetIncomingFactoryTypes(FactoryType::Rock);
    town.Seconds(0.1);
    EXPECT_FALSE(On(Active + "/Rock/Attention"));
    EXPECT_TRUE(On(Active + "/Rock/Cancel"));
    EXPECT_FALSE(On(Small + "/Attention"));

    // Wood fully supplied with no truck: its row marker stays, the overall marker ignores it.
    Plot().SetIncomingFactoryTypes(FactoryType::Rock);
    // Rock is still short at 3/8 but has its truck, and wood has no truck but lacks nothing, so
    // neither lights the marker on the small button.
    SetNeeds(FactoryType::Wood, 10, 10);
    town.Seconds(0.1);
    EXPECT_TRUE(On(Active + "/Wood/Attention"));
    EXPECT_FALSE(On(Small + "/Attention"));
    EXPECT_EQ(town.TextOf(Active + "/Wood/Count"), "10/10");
}

TEST_F(ConstructionPanelTest, AJobThatNeedsNothingShowsAnEmptyBar) {
    OpenJob(ConstructionState::NotBuilt, 0);
    // A total need of 0 cannot be divided by, so the bar has to be set to empty instead of to 0/0.
    SetNeeds(FactoryType::Wood, 0, 0);
    town.Seconds(0.1);
    EXPECT_FLOAT_EQ(Fill(Active + "/Progress"), 0.0f);
    // A need lowered below what was delivered still keeps the bar full at most.
    SetNeeds(FactoryType::Wood, 2, 5);
    town.Seconds(0.1);
    // Five delivered for a need of 2 would be 2.5; the bar stops at 1.
    EXPECT_FLOAT_EQ(Fill(Active + "/Progress"), 1.0f);
}

TEST_F(ConstructionPanelTest, AMissingRewardRowLeavesTheRewardBlankWithOneWarning) {
    // Done before the town is opened again, so that the new panels meet the emptied table.
    PanelsInstaller::Config().Buildings->NewBuildings()->Entries.clear();
    ASSERT_TRUE(town.Open());
    OpenJob(ConstructionState::NotBuilt, 0);
    // Time for several refreshes. Each of them finds no row, yet the warning may come once.
    town.Seconds(0.3);
    EXPECT_EQ(town.TextOf(Active + "/Reward"), "");
    // Counts lines instead of asking whether one exists, as a warning repeated at each refresh
    // would pass the weaker check. The text names level 1 although the plot is at 0: the row
    // looked up is that of the level the job leads to.
    int warnings = 0;
    for (const std::string& line : harness.LogLines()) {
        warnings += line.find("[ConstructionSite] PlotASite: no NewBuildings row for level 1 in the Wood "
                              "area; the reward stays blank.") != std::string::npos;
    }
    EXPECT_EQ(warnings, 1) << harness.LogText();
}

TEST_F(ConstructionPanelTest, ContentRefreshesEveryTwentiethOfASecondOfScaledTime) {
    OpenJob(ConstructionState::NotBuilt, 0);
    SetNeeds(FactoryType::Wood, 5, 1);
    town.Seconds(0.1);
    SetNeeds(FactoryType::Wood, 5, 2);
    // Four frames at 60 a second are about 0.067 s, just over one interval.
    town.Frames(4); // more than 0.05 s
    EXPECT_EQ(town.TextOf(Active + "/Wood/Count"), "2/5");

    // Paused: the content stands still while the panel keeps following its construction.
    engine::Time::SetTimeScale(0.0f);
    SetNeeds(FactoryType::Wood, 5, 4);
    const auto& root = town.Get<engine::ui::RectTransform>(Root);
    // A copy, taken before the plot moves, since root itself refers to the live object.
    const engine::Vector3 before = root.LocalPosition();
    town.Object("Town/Plots/PlotA").transform().SetPosition({7.0f, 0.0f, 2.0f});
    // Frames still run while the time scale is 0. The refresh waits in scaled time and does not
    // come round, but the position is updated per frame and so changes.
    town.Seconds(0.5);
    EXPECT_EQ(town.TextOf(Active + "/Wood/Count"), "2/5");
    EXPECT_NE(root.LocalPosition(), before);
    // The time scale is shared by the whole program and must go back to 1. The checks above are
    // EXPECTs, which do not leave the test when they fail, so this line is still reached.
    engine::Time::SetTimeScale(1.0f);
    town.Seconds(0.1);
    EXPECT_EQ(town.TextOf(Active + "/Wood/Count"), "4/5");
}

TEST_F(ConstructionPanelTest, RefreshesAreSpacedByTheirWait) {
    OpenJob(ConstructionState::NotBuilt, 0);
    // Count the refreshes over one second through a value that each refresh writes again.
    int refreshes = 0;
    for (int frame = 0; frame < 60; ++frame) {
        // Puts a wrong value on the bar before each frame. If a refresh runs in that frame, it
        // writes the true one, 0 for a job with nothing delivered; otherwise the 0.5 stays.
        town.Get<engine::ui::Image>(Active + "/Progress").SetFillAmount(0.5f);
        town.Frames(1);
        refreshes += Fill(Active + "/Progress") == 0.0f ? 1 : 0;
    }
    // At 60 frames a second a wait of 0.05 s lasts three frames, or four when rounding pushes its
    // end past the third. That gives 60 / 3 = 20 refreshes at most and 60 / 4 = 15 at least.
    EXPECT_GE(refreshes, 15);
    EXPECT_LE(refreshes, 20);
}

TEST_F(ConstructionPanelTest, ShowHideAndCameraMoves) {
    OpenJob(ConstructionState::NotBuilt, 0);
    ASSERT_TRUE(town.Click(Small));
    EXPECT_TRUE(town.Shown(Active));
    ASSERT_TRUE(town.Click(Active + "/HideButton"));
    EXPECT_FALSE(town.Shown(Active));
    EXPECT_TRUE(town.Shown(Root + "/Inactive"));

    // The finger on the background keeps the panel as it is through a move.
    ASSERT_TRUE(town.Click(Small));
    const auto background = harness.ScreenPositionOf(town.Object(Active + "/Background"));
    ASSERT_TRUE(background.has_value());
    const engine::Vector2 onBackground = *background + engine::Vector2(0.0f, -80.0f);
    harness.Touches().Frame().Down(0, onBackground);
    // The press has to be processed in a frame before the signal is sent, otherwise the panel does
    // not yet know that a finger rests on it.
    town.Frames(1);
    town.Bus().Fire(MoveSignal{});
    EXPECT_TRUE(town.Shown(Active));
    harness.Touches().Frame().Up(0, onBackground);
    town.Frames(1);
    // The same signal as before. The lifted finger is the one difference, and now the panel
    // collapses.
    town.Bus().Fire(MoveSignal{});
    EXPECT_FALSE(town.Shown(Active));
    EXPECT_TRUE(town.Shown(Root + "/Inactive"));

    // A move over a construction that is no job hides the panel at once.
    Plot().SetInteractable(false);
    // No frame runs between the change and the signal, so the hiding comes from the handling of
    // the signal and not from the timed refresh.
    town.Bus().Fire(MoveSignal{});
    EXPECT_FALSE(town.Shown(Root + "/Inactive"));
}

TEST_F(ConstructionPanelTest, RootFollowsTheConstructionAndHidesBehindTheCamera) {
    OpenJob(ConstructionState::NotBuilt, 0);
    engine::Camera& camera = town.Get<engine::Camera>("CameraRig/MainCamera");
    // The panel is tied to a point 6.5 above the plot's origin. The projection of that point is
    // compared with the centre of the root, within half a pixel.
    const engine::Vector3 expected = camera.WorldToScreenPoint(
        town.Object("Town/Plots/PlotA").transform().Position() + engine::Vector3(0.0f, 6.5f, 0.0f));
    const engine::Vector2 shown = town.Get<engine::ui::RectTransform>(Root).ScreenRect().Center();
    EXPECT_NEAR(shown.x, expected.x, 0.5f);
    EXPECT_NEAR(shown.y, expected.y, 0.5f);

    // Turns the camera round. A point behind a camera still projects to screen coordinates, so
    // without the hiding the panel would appear over the wrong part of the view.
    town.Object("CameraRig/MainCamera").transform().SetLocalRotation(engine::Euler(0.0f, 180.0f, 0.0f));
    town.Frames(1);
    EXPECT_FALSE(town.Shown(Root));
    // The panel object keeps running: its content still refreshes.
    SetNeeds(FactoryType::Wood, 9, 4);
    // The root is hidden but the object above it, which runs the refresh, stays active, so the
    // count is up to date when the camera turns back.
    town.Seconds(0.1);
    EXPECT_EQ(town.TextOf(Active + "/Wood/Count"), "4/9");
}

} // namespace

TEST(ConstructionSiteTemplateTest, OpensAloneAndNamesItsMissingConstruction) {
    testsupport::SceneHarness harness;
    ASSERT_TRUE(harness.OpenFile(testsupport::SourcePath("content/prefabs/ConstructionSite.json")))
        << harness.LogText();
    // Half a second is long enough for about ten refreshes. The missing construction may be
    // reported once, not at each of them.
    harness.Seconds(0.5);
    EXPECT_EQ(harness.Log().Count(engine::LogLevel::Warning), 1) << harness.LogText();
    EXPECT_TRUE(harness.Log().Contains("[ConstructionSite] ConstructionSite: _target is not set."));
    EXPECT_FALSE(harness.Find("ConstructionSite/Root")->ActiveSelf());
}

TEST(ConstructionSiteSpawnerTest, InTheGameOnlyWarns) {
    testsupport::SceneHarness harness;
    ASSERT_TRUE(harness.OpenBuilder("Spawner", [](engine::Scene& scene) {
        scene.CreateGameObject("Tools").AddComponent<ConstructionSiteSpawner>();
    }));
    // The call is made in a running scene, where the tool answers with a warning.
    engine::FindObjectOfType<ConstructionSiteSpawner>()->SpawnConstructionSites();
    EXPECT_TRUE(harness.Log().Contains(engine::LogLevel::Warning, "editor only"));
}
