#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/scenefile/SceneFile.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Core/GraphManager.h"
#include "game/Scripts/Core/Truck.h"
#include "tests/game/content/CityTown.h"
#include "tests/game/content/LevelStandIns.h"

namespace towntest {
namespace {

// Adds the town driver to the scene harness. The harness belongs to the base class and so exists
// before town takes its reference to it.
class CitySceneTest : public testsupport::SceneTest {
protected:
    // Keeps each log line that does not begin with "info: ", so warnings, errors and lines with no
    // such prefix all count. rfind with position 0 tests the prefix alone and does not search the
    // rest of the line.
    std::vector<std::string> Complaints() const {
        std::vector<std::string> bad;
        for (const std::string& line : harness.LogLines()) {
            if (line.rfind("info: ", 0) != 0) {
                bad.push_back(line);
            }
        }
        return bad;
    }
    CityTown town{harness};
};

TEST_F(CitySceneTest, TheTownOpensWithoutAWarning) {
    ASSERT_TRUE(town.Open()) << harness.LogText();
    harness.Seconds(2.0);
    // Comparing with an empty list rather than checking a count makes a failure print the
    // offending lines.
    EXPECT_EQ(Complaints(), std::vector<std::string>{});
    // What the player sees first: the HUD's counters and the first quest.
    EXPECT_EQ(harness.Find("HUD/Trucks/Value")->GetComponent<engine::ui::Text>()->GetText(), "0/1");
    EXPECT_EQ(harness.Find("HUD/Coins/Value")->GetComponent<engine::ui::Text>()->GetText(), "0");
    EXPECT_EQ(harness.Find("HUD/Quests/Quest1/Text")->GetComponent<engine::ui::Text>()->GetText(),
              "Build your first house");
    EXPECT_EQ(town.Plots().size(), 24u);
}

TEST_F(CitySceneTest, TheLoadingBarLeadsIntoTheTown) {
    RegisterMissingLevelTypes(harness.Registry());
    ASSERT_TRUE(town.Open()); // sets the content root and the stand-ins
    engine::SceneManager::SetBuildList({"Loading", "City"});
    engine::scenefile::SceneFiles::RegisterBuilder("Loading");
    engine::scenefile::SceneFiles::RegisterBuilder("City");
    ASSERT_TRUE(harness.OpenScene("Loading")) << harness.LogText();
    EXPECT_NE(harness.Find("Canvas/Bar/Fill"), nullptr);
    // Waits for the scene change instead of a fixed time. The limit of 600 frames turns a loading
    // scene that never moves on into a failed check instead of an endless loop.
    for (int frame = 0; frame < 600 && harness.ActiveScene().Name() != "City"; ++frame) {
        harness.Frames(1);
    }
    EXPECT_EQ(harness.ActiveScene().Name(), "City");
    // Lets the town run for two frames, so that what it logs then is among the lines checked.
    harness.Frames(2);
    EXPECT_EQ(Complaints(), std::vector<std::string>{});
}

// The HUD's buttons as a player taps them: the options popup opens and closes, the shop opens with
// the cheapest upgrade on top, and a tap on its price buys it.
TEST_F(CitySceneTest, TheHudButtonsOpenThePopupsAndTheShopSellsItsCheapestFirst) {
    ASSERT_TRUE(town.Open()) << harness.LogText();
    harness.Frames(2);
    auto alpha = [this](const char* path) {
        return harness.Find(path)->GetComponent<engine::ui::CanvasGroup>()->Alpha();
    };
    ASSERT_TRUE(harness.Click("HUD/OptionsButton"));
    EXPECT_EQ(alpha("Popups/OptionsPopup"), 1.0f);
    ASSERT_TRUE(harness.Click("Popups/OptionsPopup/Panel/Close"));
    EXPECT_EQ(alpha("Popups/OptionsPopup"), 0.0f);
    EXPECT_FALSE(harness.Find("HUD/AreaDone/NextButton")->ActiveSelf()) << "no area is completed yet";

    town.Resolve<CoinsController>().Coins() = 100;
    ASSERT_TRUE(harness.Click("HUD/Upgrades/ShopButton"));
    EXPECT_EQ(alpha("Popups/Shop"), 1.0f);
    engine::Transform& list = harness.Find("Popups/Shop/Panel/List")->transform();
    ASSERT_EQ(list.ChildCount(), 10);
    engine::GameObject& top = list.GetChild(list.ChildCount() - 1).gameObject();
    const auto at = harness.ScreenPositionOf(*harness.Find("Popups/Shop/Panel/List/" + top.Name() + "/Buy"));
    ASSERT_TRUE(at.has_value());
    harness.Tap(*at);
    harness.Frames(1);
    EXPECT_EQ(town.Coins(), 40) << "bigger trucks cost 60";
    EXPECT_EQ(list.ChildCount(), 9);
}

// The location closes when its last area stands: the button shows once every metal plot is built
// (not before), and it opens the area-completed popup.
TEST_F(CitySceneTest, TheAreaCompletedButtonShowsWhenTheMetalAreaIsBuilt) {
    ASSERT_TRUE(town.Open()) << harness.LogText();
    harness.Frames(2);
    std::vector<ConstructionObject*> metal;
    for (ConstructionObject* plot : town.Plots()) {
        if (plot->Type == FactoryType::Metal) {
            metal.push_back(plot);
        }
    }
    ASSERT_EQ(metal.size(), 6u);
    // Builds five of the six plots and leaves the last one out. Wood and rock plots are not
    // touched, so the button is shown to depend on the metal area alone.
    for (size_t i = 0; i + 1 < metal.size(); ++i) {
        metal[i]->SetLevel(1);
    }
    harness.Frames(1);
    EXPECT_FALSE(harness.Find("HUD/AreaDone/NextButton")->ActiveSelf());
    // Completes the area with the sixth plot; the frame that follows gives the HUD time to show
    // the button.
    metal.back()->SetLevel(1);
    harness.Frames(1);
    ASSERT_TRUE(harness.Find("HUD/AreaDone/NextButton")->ActiveSelf());
    ASSERT_TRUE(harness.Click("HUD/AreaDone/NextButton"));
    EXPECT_EQ(harness.Find("Popups/AreaCompletedPopup")->GetComponent<engine::ui::CanvasGroup>()->Alpha(),
              1.0f);
}

// Spare trucks stand switched off, unseen, until a factory takes one; one taken after "Bigger trucks"
// was bought carries the bigger load like the trucks that were out already.
TEST_F(CitySceneTest, SpareTrucksAreUnseenUntilTakenAndTakeTheBoughtUpgrades) {
    ASSERT_TRUE(town.Open()) << harness.LogText();
    harness.Frames(2);
    for (FactoryType type : {FactoryType::Wood, FactoryType::Rock, FactoryType::Metal}) {
        Factory& factory = town.FactoryOf(type);
        for (int i = 1; i <= 6; ++i) {
            engine::GameObject* spare =
                harness.Find("Town/Factories/" + factory.Name() + "/Spare" + std::to_string(i));
            ASSERT_NE(spare, nullptr);
            EXPECT_FALSE(spare->ActiveInHierarchy()) << spare->Name() << " of " << factory.Name();
        }
    }
    Factory& wood = town.FactoryOf(FactoryType::Wood);
    ASSERT_EQ(wood.Trucks().size(), 1u);
    const int32_t load = wood.Trucks().front()->Capacity();

    town.Resolve<CoinsController>().Coins() = 100;
    ASSERT_TRUE(harness.Click("HUD/Upgrades/ShopButton"));
    engine::Transform& list = harness.Find("Popups/Shop/Panel/List")->transform();
    const std::string top = list.GetChild(list.ChildCount() - 1).gameObject().Name();
    ASSERT_TRUE(harness.Click("Popups/Shop/Panel/List/" + top + "/Buy"));
    ASSERT_EQ(town.Coins(), 40) << "bigger trucks bought";
    ASSERT_TRUE(harness.Click("Popups/Shop/Panel/Close"));
    EXPECT_EQ(wood.Trucks().front()->Capacity(), load + 2);

    wood.TakeTruckFromPool();
    ASSERT_EQ(wood.Trucks().size(), 2u);
    Truck& taken = *wood.Trucks().back();
    EXPECT_FALSE(taken.gameObject().ActiveInHierarchy()) << "it wakes when it is first sent";
    for (int frame = 0; frame < 3600 && !taken.gameObject().ActiveInHierarchy(); ++frame) {
        harness.Frames(1);
    }
    ASSERT_TRUE(taken.gameObject().ActiveInHierarchy());
    EXPECT_EQ(taken.Capacity(), load + 2);
}

// Every truck's walk ends on the waypoint nearest its target: from each factory's, a path must
// reach each plot's, and no plot may share its waypoint with another or lie far from it.
TEST_F(CitySceneTest, TheRoadsReachEveryPlotFromEveryFactory) {
    ASSERT_TRUE(town.Open()) << harness.LogText();
    harness.Frames(1);
    auto& graph = town.Resolve<GraphManager>();
    std::vector<GraphNode*> plotNodes;
    for (ConstructionObject* plot : town.Plots()) {
        // Plots() keeps a null for a plot that is gone, so this comes before the first use of the
        // pointer.
        ASSERT_NE(plot, nullptr);
        const engine::Vector3 at = plot->transform().Position();
        const auto node = graph.GetNearestNode(at);
        ASSERT_TRUE(node.alive()) << plot->Name();
        // Less than 5 units between a plot and its waypoint; a plot placed away from the roads
        // would still get a nearest node, only a distant one.
        EXPECT_LT(engine::Distance(node->transform().Position(), at), 5.0f) << plot->Name();
        // Compares with the waypoints collected so far, which covers each pair of plots once.
        for (GraphNode* other : plotNodes) {
            EXPECT_NE(other, node.getOrNull()) << plot->Name() << " shares its waypoint";
        }
        plotNodes.push_back(node.getOrNull());
    }
    for (FactoryType type : {FactoryType::Wood, FactoryType::Rock, FactoryType::Metal}) {
        Factory& factory = town.FactoryOf(type);
        const auto gate = graph.GetNearestNode(factory.transform().Position());
        ASSERT_TRUE(gate.alive());
        for (ConstructionObject* plot : town.Plots()) {
            // Repeats the nearest-node lookup for both ends, so the path tested runs between the
            // same waypoints as were checked above.
            const auto path = graph.FindPath(gate, graph.GetNearestNode(plot->transform().Position()));
            EXPECT_TRUE(path.has_value()) << factory.Name() << " to " << plot->Name();
        }
        // Covers both directions between two factories, and also the path from a gate to itself,
        // which must exist as well.
        for (FactoryType otherType : {FactoryType::Wood, FactoryType::Rock, FactoryType::Metal}) {
            const auto other = graph.GetNearestNode(town.FactoryOf(otherType).transform().Position());
            EXPECT_TRUE(graph.FindPath(gate, other).has_value());
        }
    }
}

} // namespace
} // namespace towntest
