// The quest panel in a scene composed as the game composes it: a scene context and its installer,
// injection, waking and the start on the first frame, with a button standing in for the town.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/di/ComponentInstaller.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/game/quests/QuestPanelFixture.h"
#include "tests/support/RecordsOnlyLevelManager.h"
#include "tests/support/SceneHarness.h"

namespace questtest {
namespace {

using Marrowick::Stonequay::Core::LevelManager;

// Binds what the quest panel needs, as the level's installers will.
class QuestTestInstaller : public engine::di::ComponentInstaller {
public:
    // The assets and scene objects bound here come from the fields named in VisitFields, so those
    // must be filled before this runs: the controller and the level manager are dereferenced
    // without a check.
    void InstallBindings(engine::di::Container& container) override {
        container.InstallSignalBus();
        container.DeclareSignal<QuestProgress>();
        container.DeclareSignal<Upgrade>();
        container.Bind<QuestsData>().FromInstance(_questsData);
        container.Bind<MilestonesData>().FromInstance(_milestonesData);
        container.Bind<FactoryUpgradesConfig>().FromInstance(std::make_shared<FactoryUpgradesConfig>());
        container.Bind<CoinsController>();
        container.Bind<FactoryController>();
        container.BindInterfacesTo<Marrowick::Stonequay::Core::LocationNumberController>();
        container.BindInterfacesTo<Marrowick::Stonequay::Analytics::FirebaseAnalyticsSender>();
        container.BindInterfacesTo<Marrowick::Stonequay::Analytics::AnalyticsService>();
        container.Bind<ProgressionController>();
        container.Bind<QuestsController>().FromInstance(*_questsController);
        // Hands the manager a new progress record before it is bound. A default record stands at
        // chapter 1, milestone 1 with no counted progress, which is why the test can expect
        // "Chapter 1/3" and "0 / 2" on the first frame.
        Marrowick::Stonequay::Core::LevelManagerTestAccess::SetQuestsProgress(
            *_levelManager, std::make_shared<QuestsProgress>());
        container.Bind<LevelManager>().FromInstance(*_levelManager);
    }
    // Ties each field to its name in the scene's data. The strings must agree with the scene file;
    // the test's exact check of the log would show an unknown field or a missing reference.
    void VisitFields(engine::scenefile::FieldVisitor& visitor) {
        visitor.Field("_questsData", _questsData);
        visitor.Field("_milestonesData", _milestonesData);
        visitor.Field("_questsController", _questsController);
        visitor.Field("_levelManager", _levelManager);
    }

private:
    std::shared_ptr<QuestsData> _questsData;
    std::shared_ptr<MilestonesData> _milestonesData;
    engine::Ref<QuestsController> _questsController;
    engine::Ref<LevelManager> _levelManager;
};

// Each click counts as one finished building.
class BuildingCompletedButton : public engine::Component {
public:
    // Only the address of the bus is kept, so the bus has to outlive this component.
    void Construct(engine::di::SignalBus& signalBus) { _signalBus = &signalBus; }

protected:
    // The listener reads _signalBus when the click comes, not when it is added, so the bus only
    // has to be there by the first click. The button must sit on the same object, and the captured
    // this ties the listener to the component's lifetime.
    void Awake() override {
        gameObject().GetComponent<engine::ui::Button>()->OnClick.AddListener([this] {
            _signalBus->Fire(QuestProgress{1.0f, QuestType::CompleteBuilding});
        });
    }

private:
    engine::di::SignalBus* _signalBus = nullptr;
};

class QuestSceneTest : public testsupport::SceneTest {
protected:
    void SetUp() override {
        harness.Registry().Register<QuestTestInstaller>("QuestTestInstaller");
        harness.Registry().Register<BuildingCompletedButton>("BuildingCompletedButton");
        // The scene asks for "LevelManager" and gets the test's own type, so the scene keeps the
        // game's name while the test decides what is created for it. Names must be registered
        // before OpenFile builds the scene.
        harness.Registry().Register<testsupport::RecordsOnlyLevelManager>("LevelManager");
        harness.Registry().Register<Quietwell::SoundManager>("SoundManager");
        harness.Registry().Register<VibrationManager>("VibrationManager");
        harness.Registry().Assets().Register<QuestsData>("QuestsData");
        harness.Registry().Assets().Register<MilestonesData>("MilestonesData");
        harness.SetContentRoot(testsupport::SourcePath("tests/game/quests/content"));
    }
    std::string TextOf(const std::string& path) const {
        return harness.Find("Canvas/QuestPanel/" + path)->GetComponent<engine::ui::Text>()->GetText();
    }
    bool Shown(const std::string& path) const {
        return harness.Find("Canvas/QuestPanel/" + path)->ActiveSelf();
    }
    float ChapterBar() const {
        return harness.Find("Canvas/QuestPanel/ChapterBar")->GetComponent<engine::ui::Image>()->FillAmount();
    }
};

// Two clicks finish the first quest. With one quest per milestone, that also ends milestone 1, so
// the second click runs the quest reward, the milestone reward and the move to milestone 2 in one
// go.
TEST_F(QuestSceneTest, ClicksOnTheTownAdvanceThePanel) {
    ASSERT_TRUE(harness.OpenFile(testsupport::SourcePath("tests/game/quests/content/scenes/QuestTown.json")));
    // The panel fills itself at its start, which comes with the first frame; before it the texts
    // below would not be set.
    harness.Frames(1);
    EXPECT_EQ(TextOf("ChapterTitle"), "Chapter 1/3");
    EXPECT_EQ(TextOf("Quest1/Text"), "Build 2 houses");
    EXPECT_EQ(TextOf("Quest1/Count"), "0 / 2");
    EXPECT_FALSE(Shown("Quest2")); // one quest per milestone
    EXPECT_EQ(TextOf("Milestone1"), "0 / 1");

    ASSERT_TRUE(harness.Click("Canvas/Build"));
    EXPECT_EQ(TextOf("Quest1/Count"), "1 / 2");
    ASSERT_TRUE(harness.Click("Canvas/Build"));
    EXPECT_EQ(TextOf("Quest1/Text"), "Build 1 house");
    EXPECT_TRUE(Shown("Milestone2"));
    EXPECT_FALSE(Shown("Milestone1"));
    // One of the chapter's three quests is done, so the bar follows completed quests rather than
    // progress within the current one.
    EXPECT_NEAR(ChapterBar(), 1.0f / 3.0f, 1e-6f);
    // A single event is expected although a milestone ended as well: completing a quest is
    // reported, the milestone's end is not.
    EXPECT_EQ(harness.AnalyticsLines(),
              (std::vector<std::string>{R"({"name":"quest_complete","parameters":[{"name":"location_number",)"
                                        R"("value":"1"},{"name":"quest_number","value":"1"}]})"}));
    // Nothing else was logged: no unknown field, no missing reference, no failed injection.
    EXPECT_EQ(harness.LogText(),
              "info: Quest completed: Build 2 houses, reward: 40\ninfo: Milestone 1 reward: 100\n");
}

} // namespace
} // namespace questtest
