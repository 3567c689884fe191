/*
 * Runs components in scenes under the frame loop and checks in which frame their waits resume or
 * are cancelled. A scene builder creates the component, one of its callbacks starts a task and
 * forgets it, and from then on frames, a destroy request or a scene change move that task. The
 * components write lines with the frame number into a journal owned by the fixture, and each test
 * compares the whole journal, so order counts as well as content.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/async/Awaitables.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

using namespace engine;
using namespace engine::async;

namespace {

// Tasks started by components, driven by the real frame loop.
class FrameLoopAsyncTest : public ::testing::Test {
protected:
    // Resetting on both sides keeps the frame numbers and scenes of one test out of the next; the
    // expected journals hold absolute frame numbers.
    void SetUp() override {
        FrameLoop::Reset();
        SceneManager::SetBuildList({"First", "Second"});
    }
    void TearDown() override { FrameLoop::Reset(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            FrameLoop::RunFrame(0.1);
        }
    }
    // Outlives the scenes.
    std::vector<std::string> journal;
    ScopedLogCapture log;
};

class Noter : public Component {
public:
    explicit Noter(std::vector<std::string>* journal) : _journal(journal) {}
    void Note(const std::string& what) {
        _journal->push_back(std::to_string(Time::FrameCount()) + " " + what);
    }

private:
    std::vector<std::string>* _journal;
};

// Starts a wait-until from its first update.
class Launcher : public Noter {
public:
    using Noter::Noter;

protected:
    void Update() override {
        Note("update");
        if (!_launched) {
            // Set before the wait starts, so later updates do not launch a second one.
            _launched = true;
            WaitForReady().Forget();
        }
    }

private:
    Task<void> WaitForReady() {
        // True at the first test, so the "test" line in the journal marks the frame in which the
        // wait is first looked at.
        co_await WaitUntil([this] {
            Note("test");
            return true;
        });
        Note("met");
    }
    bool _launched = false;
};

enum class TokenKind { None, Destroy, LinkedToDestroy };

// Works until it is destroyed; every resume touches the component.
class Worker : public Noter {
public:
    Worker(std::vector<std::string>* journal, TokenKind kind) : Noter(journal), _kind(kind) {}

protected:
    void Awake() override { Work().Forget(); }

private:
    Task<void> Work() {
        // Not cancelled in this coroutine: it is the other parent of the linked token, so a
        // cancellation through that token comes from the destroy token.
        CancellationTokenSource own;
        auto linked = CancellationTokenSource::CreateLinked(own.Token(), DestroyCancellationToken());
        CancellationToken token = _kind == TokenKind::Destroy           ? DestroyCancellationToken()
                                  : _kind == TokenKind::LinkedToDestroy ? linked->Token()
                                                                        : CancellationToken();
        try {
            for (;;) {
                // At 0.1 s per frame, 0.15 s takes two frames: a wait begun before frame 1 ticks
                // in frame 2.
                co_await Delay(0.15, token);
                Note("tick");
            }
        } catch (const OperationCanceledException&) {
            // Reads the component, which must therefore still exist when the cancellation arrives.
            Note(std::string("canceled, destroy requested: ") + (IsDestroyRequested() ? "yes" : "no"));
            // Without the rethrow the task would end as succeeded rather than cancelled.
            throw;
        }
    }
    TokenKind _kind;
};

} // namespace

TEST_F(FrameLoopAsyncTest, WaitStartedFromUpdateIsFirstTestedInTheNextFrame) {
    SceneManager::RegisterBuilder("First", [this](Scene& scene) {
        scene.CreateGameObject("launcher").AddComponent<Launcher>(&journal);
    });
    SceneManager::LoadScene("First");
    SceneManager::ApplyPendingLoad();
    Frames(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"1 update", "2 test", "2 met", "2 update", "3 update"}));
}

TEST_F(FrameLoopAsyncTest, DestroyTokenEndsTheWaitWhileTheComponentStillExists) {
    for (TokenKind kind : {TokenKind::Destroy, TokenKind::LinkedToDestroy}) {
        SCOPED_TRACE(static_cast<int>(kind));
        FrameLoop::Reset();
        journal.clear();
        Worker* worker = nullptr;
        SceneManager::RegisterBuilder("First", [&](Scene& scene) {
            worker = &scene.CreateGameObject("worker").AddComponent<Worker>(&journal, kind);
        });
        SceneManager::SetBuildList({"First"});
        SceneManager::LoadScene("First");
        SceneManager::ApplyPendingLoad();
        Frames(2);
        Destroy(worker); // removed, and freed, at the end of the next frame
        Frames(3);
        // The wait begun in frame 2 would have ticked in frame 4, but the destroy request ends it
        // in frame 3.
        EXPECT_EQ(journal, (std::vector<std::string>{"2 tick", "3 canceled, destroy requested: yes"}));
        EXPECT_EQ(log->Entries().size(), 0u);
    }
}

TEST_F(FrameLoopAsyncTest, LoadingAnotherSceneEndsTheOldScenesTasksFirst) {
    SceneManager::RegisterBuilder("First", [this](Scene& scene) {
        scene.CreateGameObject("worker").AddComponent<Worker>(&journal, TokenKind::None);
    });
    SceneManager::RegisterBuilder("Second", [this](Scene& scene) {
        scene.CreateGameObject("worker").AddComponent<Worker>(&journal, TokenKind::None);
    });
    SceneManager::LoadScene("First");
    SceneManager::ApplyPendingLoad();
    Frames(2);
    SceneManager::LoadScene("Second");
    Frames(1); // applied at the end of this frame
    journal.push_back("loaded");
    Frames(2);
    // The second worker wakes at the end of frame 3, so its first tick falls in frame 5; no tick
    // of the first worker follows its cancellation.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"2 tick", "3 canceled, destroy requested: no", "loaded", "5 tick"}));
    EXPECT_EQ(log->Entries().size(), 0u);
}
