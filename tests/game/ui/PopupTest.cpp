/*
 * Checks how popups open, close and block the camera, and how completing an area leads to the next
 * one. The main fixture opens a town scene whose buttons call popup methods by name, so taps run
 * the same route as direct calls. Completing an area reports its number, raises the number in the
 * game data and asks for the loading scene, which then loads the town again. A static journal
 * keeps the reported numbers across these scene changes. The last test needs no scene and reads
 * the component registry alone.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/di/ComponentInstaller.h"
#include "engine/di/Container.h"
#include "engine/input/ScriptedTouchSource.h"
#include "engine/ui/CanvasGroup.h"
#include "game/GameComponents.h"
#include "game/Scripts/Analytics/Service/IAnalyticsService.h"
#include "game/Scripts/Core/AreaCompletedPopup.h"
#include "game/Scripts/Core/LevelManager.h"
#include "game/Scripts/Core/Location/LocationNumberController.h"
#include "game/Scripts/UI/Popup.h"
#include "tests/game/ui/GameSceneFixture.h"

namespace {

using Marrowick::Stonequay::Core::LevelManager;
using Marrowick::Stonequay::Core::LocationNumberController;
using Marrowick::Stonequay::UI::Popup;

// Keeps the "location_complete" numbers it is given; the journal outlives the scene's container.
class FakeAnalytics : public Marrowick::Stonequay::Analytics::IAnalyticsService {
public:
    using Interfaces = engine::di::Interfaces<Marrowick::Stonequay::Analytics::IAnalyticsService>;
    // Static because the container creates the service and a test holds no pointer to it. The
    // numbers therefore also outlast a test and must be cleared before the next one.
    static inline std::vector<int32_t> LocationsCompleted;

    // The other events are accepted and dropped; they are here only because the interface requires
    // them.
    void SendTutorialCompleted(const std::string&) override {}
    void SendFactoryUnlocked(int32_t, FactoryType) override {}
    void SendFactoryLevelUp(int32_t, FactoryType, int32_t) override {}
    void SendLocationUpgrade(int32_t, const std::string&) override {}
    void SendQuestCompleted(int32_t, int32_t) override {}
    void SendLocationCompleted(int32_t locationNumber) override {
        LocationsCompleted.push_back(locationNumber);
    }
};

// What the level installer binds for the popups.
class PopupInstaller : public engine::di::ComponentInstaller {
public:
    // The level comes from the scene as an existing instance, while the other two are bound by
    // type and made by the container. The popups see the last two only through their interfaces.
    void InstallBindings(engine::di::Container& container) override {
        container.Bind<LevelManager>().FromInstance(*_levelManager);
        container.BindInterfacesTo<LocationNumberController>();
        container.BindInterfacesTo<FakeAnalytics>();
    }
    void VisitFields(engine::scenefile::FieldVisitor& visitor) {
        // Filled from the scene before the bindings are installed; InstallBindings dereferences it
        // without a check.
        visitor.Field("_levelManager", _levelManager);
    }

private:
    engine::Ref<LevelManager> _levelManager;
};

// A 1080 x 1920 canvas: an open button at the bottom left, two popups that start hidden, each with
// a panel and a close button in the middle; the area popup's panel has its "next" button.
const char* const TownScene = R"({"objects": [
  {"name": "Context", "components": [
    {"type": "SceneContext", "Installers": [{"ref": "Context", "component": "PopupInstaller"}]},
    {"type": "PopupInstaller", "_levelManager": "Level"}]},
  {"name": "Level", "components": [{"type": "LevelManager"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "OpenButton", "components": [
      {"type": "Image"},
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [200, 100],
       "anchoredPosition": [150, 100]},
      {"type": "Button", "onClick": [{"target": "Canvas/Options", "component": "Popup", "method": "Show"}]}]},
    {"name": "Options", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "CanvasGroup", "alpha": 0, "blocksRaycasts": false, "interactable": false},
      {"type": "Popup", "_uiGroup": "Canvas/Options"}],
     "children": [
      {"name": "CloseButton", "components": [
        {"type": "Image"},
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [200, 100],
         "anchoredPosition": [540, 960]},
        {"type": "Button", "onClick": [{"target": "Canvas/Options", "method": "Hide"}]}]}]},
    {"name": "AreaCompleted", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "CanvasGroup", "alpha": 0, "blocksRaycasts": false, "interactable": false},
      {"type": "AreaCompletedPopup", "_uiGroup": "Canvas/AreaCompleted"}],
     "children": [
      {"name": "NextButton", "components": [
        {"type": "Image"},
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [200, 100],
         "anchoredPosition": [540, 500]},
        {"type": "Button", "onClick": [{"target": "Canvas/AreaCompleted", "method": "LoadNextScene"}]}]}]}]}
]})";

// The loading scene as the game has it: the scene service and a screen that loads the town.
const char* const LoadingScene = R"({"objects": [
  {"name": "Context", "components": [
    {"type": "SceneContext", "Installers": [{"ref": "Context", "component": "SceneInstaller"}]},
    {"type": "SceneInstaller"}]},
  {"name": "Screen", "components": [{"type": "LoadingScreen"}]}
]})";

class PopupTest : public GameSceneTest {
protected:
    // Both scenes go into the build list, but the town is opened directly, so tests start with the
    // popups ready. The single frame lets the components start before the first tap or call.
    void SetUp() override {
        GameSceneTest::SetUp();
        // The journal is static and would otherwise still hold the numbers of an earlier test.
        FakeAnalytics::LocationsCompleted.clear();
        _registry.Register<PopupInstaller>("PopupInstaller");
        // Registered under the type name in the scene text, so the town gets the test level
        // without a different scene.
        _registry.Register<testsupport::RecordsOnlyLevelManager>("LevelManager");
        AddScene("Loading", LoadingScene);
        AddScene("City", TownScene);
        engine::SceneManager::SetBuildList({"Loading", "City"});
        Open("City");
        Frames(1);
    }
    // A popup counts as shown when its group is interactable. The two checks demand that raycast
    // blocking and full alpha go with it, so a half-applied state such as alpha 0.5 while
    // interactable fails the test.
    bool Shown(const std::string& name) {
        const auto& group = Get<engine::ui::CanvasGroup>(name);
        EXPECT_EQ(group.BlocksRaycasts(), group.Interactable());
        EXPECT_EQ(group.Alpha() == 1.0f, group.Interactable());
        return group.Interactable();
    }
};

TEST_F(PopupTest, ButtonsOpenAndCloseAPopupAndTheCameraIsBlockedOnlyWhileItIsOpen) {
    EXPECT_FALSE(Shown("Options"));
    // Hidden, the close button neither takes the tap nor shields what is behind.
    Tap({540, 960});
    // The tap landed on the close button at the centre of the hidden popup and changed nothing.
    EXPECT_FALSE(Shown("Options"));
    EXPECT_FALSE(InputBlocker::IsCameraBlocked());

    // This is the place of the open button, whose onClick names the component and the method Show.
    Tap({150, 100});
    EXPECT_TRUE(Shown("Options"));
    EXPECT_TRUE(InputBlocker::IsCameraBlocked());

    // The same point as the first tap now reaches the close button, because the group takes
    // raycasts while shown.
    Tap({540, 960});
    EXPECT_FALSE(Shown("Options"));
    EXPECT_FALSE(InputBlocker::IsCameraBlocked());
}

// Pins down that both calls set a state and do not count. Code that opens several popups at once
// cannot rely on the camera staying blocked until the last one closes.
TEST_F(PopupTest, ShowAndHideHaveNoCounterTheLastCallWins) {
    auto& options = Get<Popup>("Options");
    auto& area = Get<AreaCompletedPopup>("AreaCompleted");

    options.Show();
    options.Show();
    options.Hide();
    // Two calls to Show are undone by one Hide; with a counter the popup would still be open here.
    EXPECT_FALSE(Shown("Options"));
    EXPECT_FALSE(InputBlocker::IsCameraBlocked());

    // Hiding a popup that was never shown unblocks the camera, whoever had blocked it.
    InputBlocker::BlockCamera();
    area.Hide();
    EXPECT_FALSE(InputBlocker::IsCameraBlocked());

    // Two shown, one hidden: the camera reads touches although the other still covers the screen.
    options.Show();
    area.Show();
    options.Hide();
    EXPECT_TRUE(Shown("AreaCompleted"));
    // The block is one shared flag, so hiding the options clears it for the area popup as well.
    EXPECT_FALSE(InputBlocker::IsCameraBlocked());
}

TEST_F(PopupTest, CompletingTheAreaReportsTheNumberCarriesTheNextOneInTheSaveAndReloads) {
    auto& level = Get<LevelManager>("Level");
    auto& popup = Get<AreaCompletedPopup>("AreaCompleted");
    popup.Show();
    // The steps have a fixed order: the current number 1 is reported, then the game data moves to
    // 2, and the scene change is only requested. Reporting after the increment would send 2.
    popup.LoadNextScene();
    EXPECT_EQ(FakeAnalytics::LocationsCompleted, (std::vector<int32_t>{1}))
        << "the number before the increment";
    // Read from the level still alive at this point; the reload replaces it with a new one.
    EXPECT_EQ(level.GameData()->CurrentLocation, 2);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().Name(), "City")
        << "the load waits for the end of the frame";

    Frames(1);
    // The requested load is carried out as this frame ends.
    EXPECT_EQ(engine::SceneManager::GetActiveScene().Name(), "Loading");
    EXPECT_TRUE(InputBlocker::IsCameraBlocked()) << "the popup is not hidden and the block stays";
}

TEST_F(PopupTest, TheNextButtonOfTheAreaPopupReloadsTheTownThroughTheLoadingScene) {
    Get<AreaCompletedPopup>("AreaCompleted").Show();
    // Runs the same path through the button's onClick. The tap spans two frames, so the scene
    // change asked for on release is already done when it returns.
    Tap({540, 500});
    EXPECT_EQ(FakeAnalytics::LocationsCompleted, (std::vector<int32_t>{1}));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().Name(), "Loading");

    // The loading screen starts, loads the town and is replaced by a new one with a new level.
    Frames(3);
    // Getting back to the town shows that the loading scene works with the installer and screen
    // given in its text.
    EXPECT_EQ(engine::SceneManager::GetActiveScene().Name(), "City");
    // The popup found here belongs to the reloaded town, since the first one went with its scene.
    // Pointers fetched before the reload must not be used afterwards.
    EXPECT_NE(harness.Find("Canvas/AreaCompleted"), nullptr);
    EXPECT_FALSE(harness.Log().Contains(engine::LogLevel::Error, "Loading failed"));
}

TEST_F(PopupTest, APopupWithoutItsGroupSaysSoAndStillBlocksTheCamera) {
    engine::ScopedLogCapture log;
    // Added in code, so no scene text fills _uiGroup and the reference stays empty.
    Popup& bare = engine::GameObject::Create("Bare").AddComponent<Popup>();
    bare.Show();
    // The camera is blocked even though nothing can be shown, so a missing group is an error to
    // log and not a reason to stop early.
    EXPECT_TRUE(InputBlocker::IsCameraBlocked());
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "[Popup] 'Bare' has no _uiGroup to show or hide."));
}

TEST_F(PopupTest, AnAreaPopupThatWasNotInjectedCompletesNothing) {
    engine::ScopedLogCapture log;
    // Created outside the scene's composition, so the container never passes it the level or the
    // analytics service.
    AreaCompletedPopup& bare = engine::GameObject::Create("Bare").AddComponent<AreaCompletedPopup>();
    bare.LoadNextScene();
    // A scene load takes effect only at the end of a frame. Without this frame the check for City
    // would pass even if a load had been requested.
    Frames(1);
    EXPECT_TRUE(FakeAnalytics::LocationsCompleted.empty());
    EXPECT_EQ(engine::SceneManager::GetActiveScene().Name(), "City");
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "[AreaCompletedPopup] 'Bare' was not injected"));
}

} // namespace

namespace {

// Scene files call these methods by name from onClick entries, so a name missing from the registry
// would leave a button without effect. The registry is filled directly, with no engine scene.
TEST(PopupRegistry, ScenesCanCallEachPopupsShowHideAndTheAreaPopupsReload) {
    engine::scenefile::ComponentRegistry registry;
    RegisterGameComponents(registry);
    struct Case {
        const char* Type;
        std::vector<std::string> Methods;
    };
    // OptionsPopup is expected to list Hide and Show like its base, while the area popup adds
    // LoadNextScene.
    for (const Case& test : {Case{"Popup", {"Hide", "Show"}}, Case{"OptionsPopup", {"Hide", "Show"}},
                             Case{"AreaCompletedPopup", {"Hide", "LoadNextScene", "Show"}}}) {
        const auto* type = registry.Find(test.Type);
        // Stops before the pointer is used when a type is not registered at all.
        ASSERT_NE(type, nullptr) << test.Type;
        std::vector<std::string> names;
        for (const auto& [name, invoker] : type->Methods) {
            names.push_back(name);
        }
        // The vectors are compared in order, so the expected names must follow the order in which
        // the registry lists them, here alphabetical. An added method fails the test as well as a
        // missing one.
        EXPECT_EQ(names, test.Methods) << test.Type;
    }
}

} // namespace
