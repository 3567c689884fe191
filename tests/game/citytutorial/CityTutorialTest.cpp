// The whole tutorial played on the real town (content/scenes/City.json) by a new player's taps,
// then remembered by the next start of the town in the same data folder.

#include <cmath>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/di/SceneContext.h"
#include "engine/render/Screen.h"
#include "engine/scenefile/SceneFile.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Core/ConstructionsManager.h"
#include "game/Scripts/Core/Factory.h"
#include "game/Scripts/Core/FactoryController.h"
#include "game/Scripts/Core/LevelManager.h"
#include "game/Scripts/SaveSystem/TutorialsProgress.h"
#include "game/Scripts/Tutorials/ButtonTutorialStep.h"
#include "game/Scripts/Tutorials/LocationUpgradeTutorialStep.h"
#include "game/Scripts/Tutorials/NewConstructionTutorialStep.h"
#include "game/Scripts/Tutorials/UpgradeFactoryTutorialStep.h"
#include "game/Scripts/Utils/InputBlocker.h"
#include "tests/support/SceneHarness.h"

namespace citytutorialtest {
namespace {

using Marrowick::Stonequay::Core::LevelManager;
namespace tutorials = Marrowick::Stonequay::Tutorials;
using Strings = std::vector<std::string>;

// The steps that raised StepEnded, in order.
inline Strings Ended;

// A step kind of the town that also notes each StepEnded it raises; registered in its place.
template <class Kind> class Noted : public Kind {
public:
    Noted() {
        this->StepEnded.Add([this] { Ended.push_back(this->gameObject().Name()); });
    }
};

const std::string WoodPanel = "WorldCanvas/FactoryPanels/WoodPanel/Root/Active";

class CityTutorialTest : public testsupport::SceneTest {
protected:
    void SetUp() override {
        Ended.clear();
        harness.Registry().Register<Noted<tutorials::ButtonTutorialStep>>("ButtonTutorialStep");
        harness.Registry().Register<Noted<tutorials::NewConstructionTutorialStep>>(
            "NewConstructionTutorialStep");
        harness.Registry().Register<Noted<tutorials::UpgradeFactoryTutorialStep>>(
            "UpgradeFactoryTutorialStep");
        harness.Registry().Register<Noted<tutorials::LocationUpgradeTutorialStep>>(
            "LocationUpgradeTutorialStep");
        harness.SetContentRoot(testsupport::SourcePath("content"));
        engine::scenefile::SceneFiles::RegisterBuilder("Loading");
        engine::scenefile::SceneFiles::RegisterBuilder("City");
        engine::SceneManager::SetBuildList({"Loading", "City"});
    }

    void OpenTown() {
        if (!harness.OpenScene("City")) {
            throw std::runtime_error("the town did not open:\n" + harness.LogText());
        }
    }
    template <class T> T& Get(const std::string& path) const {
        if (engine::GameObject* object = harness.Find(path)) {
            if (T* found = object->GetComponent<T>()) {
                return *found;
            }
        }
        throw std::runtime_error("no such component on " + path);
    }
    template <class T> T& Resolve() const {
        return Get<engine::di::SceneContext>("Level").GetContainer()->Resolve<T>();
    }
    // Runs frames until `done` holds, for at most `seconds` of play; whether it did.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        const int limit = static_cast<int>(seconds / harness.Step());
        for (int frame = 0; frame < limit && !done(); ++frame) {
            harness.Frames(1);
        }
        return done();
    }
    engine::ui::CanvasGroup& Panel(const std::string& step) const {
        return Get<engine::ui::CanvasGroup>("Tutorial/Steps/" + step);
    }
    bool Shown(const std::string& step) const { return Panel(step).BlocksRaycasts(); }
    bool HandShown() const { return harness.Find("Tutorial/Pointer/Hand/Picture")->ActiveSelf(); }
    std::string Label(const std::string& path) const { return Get<engine::ui::Text>(path).GetText(); }
    Factory& WoodFactory() const { return Get<Factory>("Town/Factories/WoodFactory"); }
    Strings Recorded() const {
        Strings ids;
        for (const std::string& id : Get<LevelManager>("Level").TutorialsProgress()->CompletedTutorials) {
            ids.push_back(id);
        }
        return ids;
    }
    // The "tutorial_step_complete" events sent so far, as their "tutorial_name".
    Strings Reported() const {
        Strings names;
        const std::string prefix =
            R"({"name":"tutorial_step_complete","parameters":[{"name":"tutorial_name","value":")";
        for (const std::string& line : harness.AnalyticsLines()) {
            if (line.rfind(prefix, 0) == 0) {
                names.push_back(line.substr(prefix.size(), line.find('"', prefix.size()) - prefix.size()));
            }
        }
        return names;
    }
    Strings Complaints() const {
        Strings lines;
        for (const std::string& line : harness.LogLines()) {
            if (line.rfind("info", 0) != 0) {
                lines.push_back(line);
            }
        }
        return lines;
    }
    // Whether the object is seen in the middle of the screen, where the hand of a camera step points.
    ::testing::AssertionResult Centred(const engine::GameObject& object) const {
        const std::optional<engine::Vector2> at = harness.ScreenPositionOf(object);
        if (!at) {
            return ::testing::AssertionFailure() << object.Name() << " is off screen";
        }
        const float dx = at->x - static_cast<float>(engine::Screen::Width()) / 2.0f;
        const float dy = at->y - static_cast<float>(engine::Screen::Height()) / 2.0f;
        if (std::abs(dx) > 2.0f || std::abs(dy) > 2.0f) {
            return ::testing::AssertionFailure() << object.Name() << " is seen at " << at->x << ", " << at->y;
        }
        return ::testing::AssertionSuccess();
    }
};

// One step as the player meets it: what they tap to end it, what they see while it is shown, and
// what they do once it has ended.
struct StepPlay {
    std::string name;
    std::string id;
    bool hand;
    std::string tap;
    double wait; // seconds of play at most until its panel shows
    std::function<void()> sees = nullptr;
    std::function<void()> after = nullptr;
};

TEST_F(CityTutorialTest, ANewPlayerTapsThroughTheWholeTutorialAndTheNextStartRemembersIt) {
    const ConstructionObject* first = nullptr;
    const std::vector<StepPlay> tutorial = {
        {"Welcome", "welcome_tutorial", false, "Tutorial/Steps/Welcome/Ok", 1.0},
        {"FirstConstruction", "first_construction_tutorial", true, "Tutorial/Steps/FirstConstruction/Ok", 5.0,
         [&] {
             // The camera has flown to the plot the first truck drives to.
             first = WoodFactory().FirstBuiltObject();
             ASSERT_NE(first, nullptr);
             EXPECT_FALSE(first->IsBuilt());
             EXPECT_TRUE(Centred(first->gameObject()));
         }},
        {"FirstTruck", "add_first_truck_tutorial", true, "Tutorial/Steps/FirstTruck/Ok", 1.0,
         [&] {
             EXPECT_EQ(WoodFactory().GetTruckCount(), 1) << "the extra truck comes at the next start";
         }},
        {"FirstFactoryUpgrade", "upgrade_factory_tutorial", true, "Town/Factories/WoodFactory", 30.0,
         [&] {
             ASSERT_NE(first, nullptr);
             EXPECT_TRUE(first->IsBuilt());
             EXPECT_TRUE(Centred(*harness.Find("Town/Factories/WoodFactory")));
         },
         [&] {
             // The tap opened the factory's panel: the player buys the mill's second level there.
             ASSERT_TRUE(harness.Find(WoodPanel)->ActiveInHierarchy());
             EXPECT_EQ(Label(WoodPanel + "/Level"), "1 lvl");
             ASSERT_TRUE(harness.Click(WoodPanel + "/UpgradeButton"));
             EXPECT_EQ(Label(WoodPanel + "/Level"), "2 lvl");
             EXPECT_EQ(Resolve<FactoryController>().GetCurrentLevel(FactoryType::Wood), 2);
         }},
        {"FirstBuildingUpgrade", "location_upgrade_tutorial", false, "Tutorial/Steps/FirstBuildingUpgrade/Ok",
         30.0,
         [&] {
             int built = 0;
             for (const auto& plot : Resolve<ConstructionsManager>().Objects()) {
                 built += plot->IsBuilt() ? 1 : 0;
             }
             EXPECT_EQ(built, 2);
         }},
    };

    OpenTown();
    Strings names;
    Strings ids;
    for (const StepPlay& step : tutorial) {
        SCOPED_TRACE(step.name);
        ASSERT_TRUE(RunUntil([&] { return Shown(step.name); }, step.wait)) << harness.LogText();
        harness.Seconds(0.2); // the panel's fade in
        EXPECT_EQ(Panel(step.name).Alpha(), 1.0f);
        for (const StepPlay& other : tutorial) {
            EXPECT_EQ(Shown(other.name), other.name == step.name) << other.name;
        }
        EXPECT_EQ(HandShown(), step.hand);
        EXPECT_TRUE(InputBlocker::IsCameraBlocked());
        EXPECT_EQ(Reported(), names);
        if (step.sees) {
            step.sees();
        }

        ASSERT_TRUE(harness.Click(step.tap));
        harness.Frames(1);
        names.push_back(step.name);
        ids.push_back(step.id);
        EXPECT_FALSE(Shown(step.name));
        EXPECT_EQ(Reported(), names);
        EXPECT_EQ(Recorded(), ids);
        if (step.after) {
            step.after();
        }
        harness.Seconds(0.2); // the fade out
        EXPECT_EQ(Panel(step.name).Alpha(), 0.0f);
    }
    EXPECT_FALSE(InputBlocker::IsCameraBlocked());
    EXPECT_FALSE(HandShown());
    EXPECT_EQ(Ended, names);
    EXPECT_EQ(Complaints(), Strings{});

    // A focus loss saves; the next start of the town passes over every step within its initialise
    // call, and the wood factory takes the tutorial's truck.
    engine::Application::SendFocus(false);
    Ended.clear();
    OpenTown();
    EXPECT_EQ(Ended, names) << "every step passed over before the first frame";
    EXPECT_EQ(Recorded(), ids);
    harness.Seconds(1.0);
    for (const StepPlay& step : tutorial) {
        EXPECT_FALSE(Shown(step.name)) << step.name;
        EXPECT_EQ(Panel(step.name).Alpha(), 0.0f) << step.name;
    }
    EXPECT_FALSE(HandShown());
    EXPECT_FALSE(InputBlocker::IsCameraBlocked());
    EXPECT_EQ(Reported(), names) << "no step is reported again";
    EXPECT_EQ(WoodFactory().GetTruckCount(), 2);
    EXPECT_EQ(Label(WoodPanel + "/Trucks"), "x2");
    EXPECT_EQ(Label(WoodPanel + "/Level"), "2 lvl");
    EXPECT_EQ(Complaints(), Strings{});
}

// The first-construction step aims the camera at a plot's position relative to its parent, so on
// the real town that position must be the plot's place in the world.
TEST_F(CityTutorialTest, TheConstructionsParentsStandAtTheWorldOrigin) {
    OpenTown();
    for (const std::string parent : {"Town", "Town/Plots"}) {
        const engine::Transform& at = harness.Find(parent)->transform();
        EXPECT_EQ(at.Position(), engine::Vector3(0.0f)) << parent;
        EXPECT_EQ(at.Rotation(), engine::QuaternionIdentity()) << parent;
        EXPECT_EQ(at.LossyScale(), engine::Vector3(1.0f)) << parent;
    }
    const engine::Transform* plots = &harness.Find("Town/Plots")->transform();
    ASSERT_FALSE(Resolve<ConstructionsManager>().Objects().empty());
    for (const auto& plot : Resolve<ConstructionsManager>().Objects()) {
        EXPECT_EQ(plot->transform().Parent(), plots) << plot->gameObject().Name();
        EXPECT_EQ(plot->transform().LocalPosition(), plot->transform().Position())
            << plot->gameObject().Name();
    }
}

} // namespace
} // namespace citytutorialtest
