// The default town's tutorial template beside the one town object it names (the wood factory, at
// its town path): the steps in their order and kinds, every panel and the hand hidden at start.

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "game/Scripts/Tutorials/BaseTutorialStep.h"
#include "game/Scripts/Tutorials/ButtonTutorialStep.h"
#include "game/Scripts/Tutorials/LocationUpgradeTutorialStep.h"
#include "game/Scripts/Tutorials/NewConstructionTutorialStep.h"
#include "game/Scripts/Tutorials/UpgradeFactoryTutorialStep.h"
#include "tests/support/SceneHarness.h"

namespace {

using namespace Marrowick::Stonequay::Tutorials;

// Adds nothing to SceneTest. The named fixture groups the test and gives it the harness it loads
// the scene with.
class TutorialTemplateTest : public testsupport::SceneTest {};

TEST_F(TutorialTemplateTest, OpensOnItsOwnWithTheStepsInOrderAndEverythingHidden) {
    nlohmann::ordered_json scene;
    std::ifstream(testsupport::SourcePath("content/prefabs/Tutorial.json")) >> scene;
    ASSERT_EQ(scene["objects"].size(), 1u);
    scene["objects"].push_back(nlohmann::ordered_json::parse(R"({"name": "Town", "children": [
        {"name": "Factories", "children": [
          {"name": "WoodFactory", "components": [{"type": "Factory"}, {"type": "FactoryView"}]}]}]})"));
    const auto file = harness.DataDir() / "TutorialInTown.json";
    std::ofstream(file) << scene.dump(1);
    ASSERT_TRUE(harness.OpenFile(file)) << harness.LogText();
    harness.Frames(1);
    engine::GameObject* steps = harness.Find("Tutorial/Steps");
    ASSERT_NE(steps, nullptr);
    std::vector<std::string> names;
    for (int i = 0; i < steps->transform().ChildCount(); ++i) {
        engine::GameObject& step = steps->transform().GetChild(i).gameObject();
        names.push_back(step.Name());
        const auto* group = step.GetComponent<engine::ui::CanvasGroup>();
        ASSERT_NE(group, nullptr) << step.Name();
        EXPECT_EQ(group->Alpha(), 0.0f) << step.Name();
        EXPECT_FALSE(group->BlocksRaycasts()) << step.Name();
        ASSERT_NE(step.GetComponent<BaseTutorialStep>(), nullptr) << step.Name();
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Welcome", "FirstConstruction", "FirstTruck",
                                               "FirstFactoryUpgrade", "FirstBuildingUpgrade"}));
    EXPECT_NE(harness.Find("Tutorial/Steps/FirstConstruction")->GetComponent<NewConstructionTutorialStep>(),
              nullptr);
    EXPECT_NE(harness.Find("Tutorial/Steps/FirstFactoryUpgrade")->GetComponent<UpgradeFactoryTutorialStep>(),
              nullptr);
    EXPECT_NE(
        harness.Find("Tutorial/Steps/FirstBuildingUpgrade")->GetComponent<LocationUpgradeTutorialStep>(),
        nullptr);
    const auto* truck = harness.Find("Tutorial/Steps/FirstTruck")->GetComponent<ButtonTutorialStep>();
    ASSERT_NE(truck, nullptr);
    EXPECT_EQ(truck->TargetButton().getOrNull(),
              harness.Find("Tutorial/Steps/FirstTruck/Ok")->GetComponent<engine::ui::Button>());
    EXPECT_FALSE(harness.Find("Tutorial/Pointer/Hand/Picture")->ActiveSelf());
    EXPECT_EQ(harness.LogText(), "");
}

} // namespace
