/*
 * Follows tasks that await an asynchronous scene load, from the start of the load through the
 * switch to their own end. A plain wait ends with the scene it started in, but a task awaiting the
 * load survives the switch and from then on belongs to the loaded scene. As the tests show, a load
 * takes one frame, is activated at the end of the second, and its awaiter resumes after that. The
 * coroutines write progress values and scene names into the fixture's journal, and the tests step
 * frames and compare journal and task status.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/AsyncScheduler.h"
#include "engine/async/Awaitables.h"
#include "engine/async/SceneLoad.h"
#include "engine/async/Task.h"
#include "engine/core/Cancellation.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/SceneManager.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using namespace engine::async;

namespace {

struct LoadJournal {
    std::vector<float> Progress;
    std::vector<std::string> Scenes;
    bool AfterLoad = false;
};

std::string ActiveName() {
    return SceneManager::GetActiveScene().Name();
}

// The scene service's load: report the progress once per frame until the load is done.
Task<void> LoadWithProgress(std::string scene, LoadJournal* journal) {
    std::shared_ptr<AsyncOperation> operation = SceneManager::LoadSceneAsync(scene);
    while (!operation->isDone()) {
        // Written before the wait, so the first value is recorded inside the starting call and the
        // last one before the load is seen to be done.
        journal->Progress.push_back(operation->progress());
        co_await NextLoadFrame(operation);
    }
    journal->Scenes.push_back(ActiveName());
}

Task<void> LoadThenWait(std::string scene, bool allowActivation, double seconds, LoadJournal* journal) {
    std::shared_ptr<AsyncOperation> operation = SceneManager::LoadSceneAsync(scene);
    // Set in the starting call, before a frame can activate the scene.
    operation->allowSceneActivation = allowActivation;
    co_await WaitForSceneLoad(operation);
    journal->Scenes.push_back(ActiveName());
    journal->AfterLoad = true;
    co_await Delay(seconds);
    journal->Scenes.push_back("after the delay in " + ActiveName());
}

// What the loading scene's own tasks do: they end with it.
Task<void> WaitInTheScene() {
    // Longer than the few frames a test runs, so the delay cannot run out by itself.
    co_await Delay(100.0);
}

Task<void> AwaitOneStep(std::shared_ptr<AsyncOperation> operation, CancellationToken token) {
    co_await NextLoadFrame(std::move(operation), std::move(token));
}

Task<void> AwaitNothing() {
    co_await WaitForSceneLoad(nullptr);
}

class SceneLoadTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::SetBuildList({"Loading", "City"});
        SceneManager::RegisterBuilder("Loading", [](Scene&) {});
        SceneManager::RegisterBuilder("City", [](Scene&) {});
        SceneManager::LoadScene("Loading");
        // The load is applied within this frame; the assertion stops a test whose starting scene
        // is wrong.
        Frames(1);
        ASSERT_EQ(ActiveName(), "Loading");
    }
    void TearDown() override {
        EngineTest::TearDown();
        // Read after the engine is torn down: a wait still counted here would have outlived its
        // scene.
        EXPECT_EQ(AsyncScheduler::Instance().WaitingCount(), 0u);
    }
    LoadJournal journal;
};

TEST_F(SceneLoadTest, TheTaskThatAwaitsTheLoadCompletesAfterTheLoadReplacesItsScene) {
    const int64_t loading = SceneManager::GetActiveScene().Handle();
    // Started in the same scene as the load's task, to show that the switch cancels the one and
    // spares the other.
    Task<void> own = WaitInTheScene();
    Task<void> load = LoadWithProgress("City", &journal);
    Frames(1); // the load takes this frame
    EXPECT_EQ(ActiveName(), "Loading");
    EXPECT_EQ(own.Status(), TaskStatus::Pending);
    Frames(1); // activated at the end of this one
    EXPECT_EQ(ActiveName(), "City");
    EXPECT_EQ(load.Status(), TaskStatus::Pending);
    EXPECT_EQ(own.Status(), TaskStatus::Canceled);
    Frames(1); // seen to be done
    EXPECT_EQ(load.Status(), TaskStatus::Succeeded);
    // Started between frames: at the start, then in the frame that loads, then at 0.9.
    EXPECT_EQ(journal.Progress, (std::vector<float>{0.0f, 0.0f, 0.9f}));
    EXPECT_EQ(journal.Scenes, (std::vector<std::string>{"City"}));
    EXPECT_NE(SceneManager::GetActiveScene().Handle(), loading);
}

TEST_F(SceneLoadTest, TheAwaitingTaskMovesToTheLoadedSceneAndEndsWithIt) {
    Task<void> load = LoadThenWait("City", true, 100.0, &journal);
    Frames(4);
    EXPECT_EQ(ActiveName(), "City");
    EXPECT_TRUE(journal.AfterLoad);
    EXPECT_EQ(journal.Scenes, (std::vector<std::string>{"City"}));
    // Its next wait belongs to the loaded scene: it neither fails at once nor outlives it.
    EXPECT_EQ(load.Status(), TaskStatus::Pending);
    // Ends the loaded scene; the line after the delay must not be written.
    FrameLoop::Reset();
    EXPECT_EQ(load.Status(), TaskStatus::Canceled);
    EXPECT_EQ(journal.Scenes.size(), 1u);
}

TEST_F(SceneLoadTest, AWaitForTheLoadEndsWhenTheProcessEndsFirst) {
    Task<void> load = LoadThenWait("City", false, 0.0, &journal);
    // Two frames would do for an allowed activation; after five the held-back load still has not
    // switched.
    Frames(5);
    EXPECT_EQ(ActiveName(), "Loading");
    EXPECT_EQ(load.Status(), TaskStatus::Pending);
    FrameLoop::Reset();
    EXPECT_EQ(load.Status(), TaskStatus::Canceled);
    EXPECT_FALSE(journal.AfterLoad);
}

TEST_F(SceneLoadTest, AStepWaitingForTheSwitchEndsWhenTheProcessEndsAfterIt) {
    Task<void> load = LoadWithProgress("City", &journal);
    Frames(2);
    // Switched, not yet resumed: the wait lives in the loaded scene now.
    EXPECT_EQ(ActiveName(), "City");
    EXPECT_EQ(load.Status(), TaskStatus::Pending);
    // Falls between the switch at the end of the second frame and the resume in the third, so the
    // coroutine does not get to record the scene name.
    FrameLoop::Reset();
    EXPECT_EQ(load.Status(), TaskStatus::Canceled);
    EXPECT_TRUE(journal.Scenes.empty());
}

TEST_F(SceneLoadTest, ACancelledTokenEndsTheWait) {
    CancellationTokenSource source;
    source.Cancel();
    std::shared_ptr<AsyncOperation> operation = SceneManager::LoadSceneAsync("City");
    Task<void> task = AwaitOneStep(operation, source.Token());
    EXPECT_EQ(task.Status(), TaskStatus::Canceled);
    // The token ends the task's wait, not the load, which goes on to switch the scene.
    Frames(3);
    EXPECT_EQ(ActiveName(), "City");
}

TEST_F(SceneLoadTest, TheSceneManagerNamesTheLoadItIsApplying) {
    EXPECT_EQ(SceneManager::LoadBeingApplied(), nullptr);
    std::shared_ptr<AsyncOperation> operation = SceneManager::LoadSceneAsync("City");
    // Differs from 0, the handle the operation reports before the switch, so a builder that did
    // not run is noticed.
    int64_t handleDuringTheSwitch = -1;
    const AsyncOperation* applyingInBuilder = nullptr;
    SceneManager::RegisterBuilder("City", [&](Scene& scene) {
        applyingInBuilder = SceneManager::LoadBeingApplied();
        handleDuringTheSwitch = scene.Handle();
    });
    EXPECT_EQ(operation->SceneHandle(), 0);
    Frames(2);
    EXPECT_EQ(applyingInBuilder, operation.get());
    EXPECT_EQ(operation->SceneHandle(), handleDuringTheSwitch);
    EXPECT_EQ(SceneManager::GetActiveScene().Handle(), handleDuringTheSwitch);
    EXPECT_EQ(SceneManager::LoadBeingApplied(), nullptr);
}

} // namespace

namespace {
TEST_F(SceneLoadTest, AwaitingNoLoadIsAnError) {
    Task<void> task = AwaitNothing();
    // The bad argument does not leave the call as an exception; the task stores it and Result
    // throws it.
    EXPECT_EQ(task.Status(), TaskStatus::Faulted);
    EXPECT_THROW(task.Result(), std::invalid_argument);
}
} // namespace
