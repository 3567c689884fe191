#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/di/Container.h"
#include "engine/json/EnumNames.h"
#include "game/Scripts/Installers/SceneInstaller.h"
#include "game/Scripts/Scene/SceneConstants.h"
#include "game/Scripts/Scene/SceneName.h"
#include "game/Scripts/Scene/SceneService.h"
#include "tests/support/SceneHarness.h"

namespace {

using engine::async::TaskStatus;
using Marrowick::Stonequay::Scene::ISceneService;
using Marrowick::Stonequay::Scene::SceneConstants;
using Marrowick::Stonequay::Scene::SceneName;
using Marrowick::Stonequay::Scene::SceneService;

// EnumToString has to give the very strings that the build list and RegisterBuilder use, and the
// values follow the order of that list: Loading at 0, City at 1.
TEST(SceneNames, NamesAreTheScenesAndValuesTheirBuildIndexes) {
    EXPECT_EQ(engine::json::EnumToString(SceneName::Loading), "Loading");
    EXPECT_EQ(engine::json::EnumToString(SceneName::City), "City");
    EXPECT_EQ(static_cast<int>(SceneName::Loading), 0);
    EXPECT_EQ(static_cast<int>(SceneName::City), 1);
    EXPECT_FLOAT_EQ(SceneConstants::MaxLoadingProgress, 0.9f);
}

class SceneServiceTest : public testsupport::SceneTest {
protected:
    void Frames(int count) { harness.Frames(count); }
    // "City" holds one marker object, so a test can see that it opened.
    static void RegisterCity() {
        engine::SceneManager::RegisterBuilder("City",
                                              [](engine::Scene&) { engine::GameObject::Create("Town"); });
    }
    static std::string ActiveScene() { return engine::SceneManager::GetActiveScene().Name(); }
};

TEST_F(SceneServiceTest, ProgressIsRaisedOncePerFrameFromTheFirstUntilTheSceneIsDone) {
    engine::SceneManager::SetBuildList({"Loading", "City"});
    RegisterCity();
    SceneService service;
    std::vector<float> reported;
    // Attached before the load starts, because the first 0 is raised inside LoadSceneAsync and a
    // later handler would miss it.
    service.LoadingProgressChanged().Add([&](float progress) { reported.push_back(progress); });

    // Started outside any scene, so the task outlives the scene change and sees the load done.
    auto load = service.LoadSceneAsync(SceneName::City);
    // Raised at once, when the load starts.
    EXPECT_EQ(reported, (std::vector<float>{0.0f}));
    Frames(1); // still loading in the frame's pass; the engine loads at the end of it
    EXPECT_EQ(reported, (std::vector<float>{0.0f, 0.0f}));
    Frames(1); // 0.9 while it waits for activation; then the town replaces the open scene
    EXPECT_EQ(reported, (std::vector<float>{0.0f, 0.0f, SceneConstants::MaxLoadingProgress}));
    EXPECT_EQ(ActiveScene(), "City");
    Frames(1); // done: the task completes without raising again
    EXPECT_EQ(load.Status(), TaskStatus::Succeeded);
    Frames(3);
    // One value came from the start and one from each of the first two frames, so the count is 3
    // and the extra frames must not add to it.
    EXPECT_EQ(reported.size(), 3u) << "nothing is raised once the scene is done";
}

// As the loading screen starts it: from the scene that the load replaces. The task follows the
// load's switch and completes; it is not cancelled with the scene it began in.
TEST_F(SceneServiceTest, ALoadStartedInTheSceneItReplacesCompletes) {
    engine::SceneManager::SetBuildList({"Loading", "City"});
    engine::SceneManager::RegisterBuilder("Loading",
                                          [](engine::Scene&) { engine::GameObject::Create("Screen"); });
    RegisterCity();
    ASSERT_TRUE(harness.OpenScene("Loading"));
    SceneService service;
    int raised = 0;
    service.LoadingProgressChanged().Add([&](float) { ++raised; });
    auto load = service.LoadSceneAsync(SceneName::City);
    Frames(2);
    EXPECT_EQ(ActiveScene(), "City");
    Frames(1);
    EXPECT_EQ(load.Status(), TaskStatus::Succeeded);
    EXPECT_EQ(raised, 3);
}

TEST_F(SceneServiceTest, LoadingWithNoHandlerRaisesNothingAndStillLoads) {
    engine::SceneManager::SetBuildList({"Loading", "City"});
    RegisterCity();
    SceneService service;
    auto load = service.LoadSceneAsync(SceneName::City);
    // Three frames as in the test above: one to load, one to activate the scene, one to complete
    // the task.
    Frames(3);
    EXPECT_EQ(ActiveScene(), "City");
    EXPECT_EQ(load.Status(), TaskStatus::Succeeded);
    EXPECT_FALSE(service.LoadingProgressChanged().HasHandlers());
}

// No frame is run here, so the task must already be faulted when LoadSceneAsync returns, with no
// progress raised.
TEST_F(SceneServiceTest, ASceneMissingFromTheBuildListFailsAtOnceInsteadOfWaitingForever) {
    engine::SceneManager::SetBuildList({"Loading"});
    engine::ScopedLogCapture log;
    SceneService service;
    int raised = 0;
    service.LoadingProgressChanged().Add([&](float) { ++raised; });
    auto load = service.LoadSceneAsync(SceneName::City);
    ASSERT_TRUE(load.IsCompleted());
    EXPECT_EQ(load.Status(), TaskStatus::Faulted);
    EXPECT_EQ(raised, 0);
    try {
        load.Result();
        // Reached if Result returns normally; without this line a load that swallowed its error
        // would pass.
        ADD_FAILURE() << "the failed load should rethrow";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "The scene 'City' could not be loaded: it is not in the build list.");
    }
}

TEST_F(SceneServiceTest, TheInstallerBindsTheServiceOnlyBehindItsInterface) {
    engine::di::Container container;
    Marrowick::Stonequay::Installers::SceneInstaller installer;
    installer.InstallBindings(container);
    EXPECT_TRUE(container.HasBinding<ISceneService>());
    EXPECT_FALSE(container.HasBinding<SceneService>());
    ISceneService& first = container.Resolve<ISceneService>();
    EXPECT_EQ(&first, &container.Resolve<ISceneService>()) << "one shared instance";
    // The cast gives null for an object of another class, so this shows which class stands behind
    // the interface.
    EXPECT_NE(dynamic_cast<SceneService*>(&first), nullptr);
}

} // namespace
