/*
 * Checks when a requested scene load takes effect, how an asynchronous load reports progress, and
 * in what order an old scene is taken down. A load asked for during a frame is held as pending and
 * applied at the end of that frame, while ApplyPendingLoad applies it without running one.
 * Builders registered by scene name fill a scene with components that write to the fixture's
 * journal, and the tests compare that journal with the expected order.
 */
#include <gtest/gtest.h>

#include "engine/core/FrameSystem.h"
#include "engine/core/Log.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Asks for a scene load from its per-frame work and records which scene is open afterwards.
class Loader : public Component {
public:
    std::vector<std::string>* Seen = nullptr;

protected:
    // The name read right after the request is still that of the old scene, and so is the one
    // LateUpdate records later in the frame.
    void Update() override {
        SceneManager::LoadScene("B");
        Seen->push_back("update in " + SceneManager::GetActiveScene().Name());
    }
    void LateUpdate() override { Seen->push_back("late in " + SceneManager::GetActiveScene().Name()); }
};

class TokenWatcher : public Component {
public:
    std::vector<std::string>* Seen = nullptr;

protected:
    // The token is taken while the component is alive so that OnDestroy can report whether it was
    // cancelled beforehand.
    void Awake() override { _token = DestroyCancellationToken(); }
    void OnDestroy() override {
        Seen->push_back(std::string("on-destroy, token ") +
                        (_token.IsCancellationRequested() ? "cancelled" : "live") +
                        (gameObject().GetComponent<TokenWatcher>() == this ? ", found" : ", missing"));
    }

private:
    CancellationToken _token;
};

class UnloadSystem : public FrameSystem {
public:
    std::vector<std::string>* Seen = nullptr;
    void OnSceneUnloading(int64_t handle) override {
        Seen->push_back("system unloading " + std::to_string(handle));
    }
};

} // namespace

TEST_F(EngineTest, SceneLoadAskedDuringFrameIsAppliedAtItsEnd) {
    SceneManager::SetBuildList({"A", "B"});
    SceneManager::RegisterBuilder("A", [this](Scene& scene) {
        scene.CreateGameObject("Loader").AddComponent<Loader>().Seen = &journal;
    });
    SceneManager::LoadScene(0);
    // Opens scene A without a frame, so the journal starts with A's first update.
    SceneManager::ApplyPendingLoad();
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"update in A", "late in A"}));
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "B");
    EXPECT_EQ(SceneManager::GetActiveScene().BuildIndex(), 1);
    EXPECT_EQ(FrameSystems::CurrentSceneHandle(), SceneManager::GetActiveScene().Handle());

    ScopedLogCapture log;
    SceneManager::LoadScene("Missing");
    SceneManager::LoadScene(7);
    EXPECT_EQ(SceneManager::LoadSceneAsync("Missing"), nullptr);
    // An unknown name, index 7 in a list of two and an unknown name for the asynchronous load give
    // one error apiece.
    EXPECT_EQ(log->Count(LogLevel::Error), 3);
    EXPECT_FALSE(SceneManager::HasPendingLoad());
}

TEST_F(EngineTest, AsyncLoadReportsNinetyPercentUntilActivation) {
    SceneManager::SetBuildList({"Loading", "City"});
    auto operation = SceneManager::LoadSceneAsync("City");
    ASSERT_NE(operation, nullptr);
    int completed = 0;
    operation->Completed.Add([&](AsyncOperation& op) {
        ++completed;
        // By the time the callback runs, the operation is done and the new scene is already the
        // active one.
        EXPECT_TRUE(op.isDone());
        EXPECT_EQ(SceneManager::GetActiveScene().Name(), "City");
    });
    EXPECT_LT(operation->progress(), 0.9f);
    // Holds the load at 0.9 however many frames pass, until the flag is set again.
    operation->allowSceneActivation = false;
    Frames(3);
    EXPECT_FLOAT_EQ(operation->progress(), 0.9f);
    EXPECT_FALSE(operation->isDone());
    EXPECT_NE(SceneManager::GetActiveScene().Name(), "City");
    operation->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(operation->isDone());
    EXPECT_FLOAT_EQ(operation->progress(), 1.0f);
    EXPECT_EQ(completed, 1);

    // With activation allowed from the start: one frame at 0.9 first.
    auto next = SceneManager::LoadSceneAsync(0);
    Frames(1);
    EXPECT_FLOAT_EQ(next->progress(), 0.9f);
    EXPECT_FALSE(next->isDone());
    Frames(1);
    EXPECT_TRUE(next->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Loading");
}

TEST_F(EngineTest, UnloadCancelsSystemsThenTokensThenOnDestroyThenDisposes) {
    UnloadSystem system;
    system.Seen = &journal;
    FrameSystems::Register(&system);
    SceneManager::SetBuildList({"A", "B"});
    SceneManager::RegisterBuilder("A", [this](Scene& scene) {
        scene.CreateGameObject("W").AddComponent<TokenWatcher>().Seen = &journal;
        auto& off = scene.CreateGameObject("Off");
        // Must come before AddComponent, which would otherwise wake the watcher at once.
        off.SetActive(false);
        off.AddComponent<TokenWatcher>().Seen = &journal; // never woke: no on-destroy
    });
    SceneManager::Hooks().Dispose = [this](Scene& scene) {
        journal.push_back("dispose " + scene.Name());
    };
    SceneManager::LoadScene("A");
    SceneManager::ApplyPendingLoad();
    // Kept now because the expected text is built after this scene has been replaced.
    int64_t handle = SceneManager::GetActiveScene().Handle();
    Frames(1);
    SceneManager::LoadScene("B");
    Frames(1);
    // The system is a local variable registered by address, so it is taken out before the test
    // returns.
    FrameSystems::Unregister(&system);
    EXPECT_EQ(journal, (std::vector<std::string>{"system unloading " + std::to_string(handle),
                                                 "on-destroy, token cancelled, found", "dispose A"}));
    EXPECT_NE(SceneManager::GetActiveScene().Handle(), handle);
}
