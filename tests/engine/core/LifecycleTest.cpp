#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Errors.h"
#include "engine/core/Ref.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Destroys a target component when it wakes.
class DestroyOnAwake : public Recorder {
public:
    DestroyOnAwake(std::vector<std::string>* journal, std::string tag, Component* target)
        : Recorder(journal, std::move(tag)), _target(target) {}

protected:
    void Awake() override {
        Recorder::Awake();
        Destroy(_target);
    }

private:
    Ref<Component> _target;
};

class Focus : public Component {
public:
    std::vector<bool> Seen;

protected:
    void OnApplicationFocus(bool hasFocus) override { Seen.push_back(hasFocus); }
};

// Frame hooks gained and inherited along a chain of types: none on the base, Update (private)
// on the next, inherited by the last; LateUpdate alone on another.
class Still : public Component {};
class Mover : public Still {
public:
    int Updates = 0;

private:
    void Update() override { ++Updates; }
};
class MoverCopy : public Mover {};
class Follower : public Component {
public:
    int LateUpdates = 0;

protected:
    void LateUpdate() override { ++LateUpdates; }
};

} // namespace

TEST_F(EngineTest, LifecycleOrderAcrossWakeStartUpdateDestroy) {
    GameObject* later = nullptr;
    GameObject* first = nullptr;
    SceneManager::SetBuildList({"Test"});
    SceneManager::RegisterBuilder("Test", [&](Scene& scene) {
        first = &scene.CreateGameObject("A");
        first->AddComponent<Recorder>(&journal, "a");
        auto& doomed = scene.CreateGameObject("D").AddComponent<Recorder>(&journal, "d");
        // F wakes before E and destroys it: E never wakes, so it gets no on-destroy either.
        auto& destroyer = scene.CreateGameObject("F");
        auto& unwoken = scene.CreateGameObject("E").AddComponent<Recorder>(&journal, "e");
        destroyer.AddComponent<DestroyOnAwake>(&journal, "f", &unwoken);
        // C wakes after D and destroys it: D woke, so it gets its on-destroy only.
        scene.CreateGameObject("C").AddComponent<DestroyOnAwake>(&journal, "c", &doomed);
        later = &scene.CreateGameObject("B");
        later->SetActive(false);
        later->AddComponent<Recorder>(&journal, "b");
    });
    SceneManager::Hooks().Compose = [&](Scene&) {
        journal.push_back("0 compose");
    };
    SceneManager::Hooks().Initialize = [&](Scene&) {
        journal.push_back("0 initialize");
    };
    SceneManager::LoadScene("Test");
    SceneManager::ApplyPendingLoad();
    Frames(1);
    later->SetActive(true); // wakes inside this call
    journal.push_back("switched on");
    Frames(1);
    Destroy(*first);
    Destroy(*first); // idempotent
    Frames(1);

    std::vector<std::string> expected = {
        "0 compose", "0 a:Awake", "0 d:Awake", "0 f:Awake", "0 c:Awake", "0 initialize",
        // frame 1: d woke but was destroyed in the wake pass: no start, no update, on-destroy at the end
        "1 a:Start", "1 f:Start", "1 c:Start", "1 a:Update", "1 f:Update", "1 c:Update", "1 a:LateUpdate",
        "1 f:LateUpdate", "1 c:LateUpdate", "1 d:OnDestroy",
        // the object switched on later wakes at once and starts before its first update
        "1 b:Awake", "switched on", "2 b:Start", "2 a:Update", "2 f:Update", "2 c:Update", "2 b:Update",
        "2 a:LateUpdate", "2 f:LateUpdate", "2 c:LateUpdate", "2 b:LateUpdate",
        // destroyed between frames: no more calls, on-destroy once at the end of the frame
        "3 f:Update", "3 c:Update", "3 b:Update", "3 f:LateUpdate", "3 c:LateUpdate", "3 b:LateUpdate",
        "3 a:OnDestroy"};
    EXPECT_EQ(journal, expected);
}

TEST_F(EngineTest, DeadRefThrowsNamingTheType) {
    auto& object = GameObject::Create("Thing");
    Ref<Recorder> recorder = &object.AddComponent<Recorder>(&journal, "r");
    Ref<Component> asBase = recorder;
    Ref<GameObject> objectRef = &object;

    Destroy(recorder);
    EXPECT_TRUE(recorder.alive()) << "destroy is deferred to the end of the frame";
    Frames(1);
    EXPECT_FALSE(recorder.alive());
    EXPECT_FALSE(asBase);
    EXPECT_TRUE(objectRef.alive());
    try {
        recorder->Note("after");
        FAIL() << "a dead Ref must throw";
    } catch (const DeadReferenceError& error) {
        EXPECT_NE(std::string(error.what()).find("Recorder"), std::string::npos) << error.what();
    }
    EXPECT_THROW(*asBase, DeadReferenceError);
    EXPECT_EQ(recorder.getOrNull(), nullptr);
    EXPECT_THROW(Ref<Transform>().get(), DeadReferenceError);
    EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
}

TEST_F(EngineTest, FocusReachesActiveComponentsOnly) {
    auto& on = GameObject::Create("On").AddComponent<Focus>();
    auto& offObject = GameObject::Create("Off");
    auto& off = offObject.AddComponent<Focus>();
    offObject.SetActive(false);
    int events = 0;
    auto handle = Application::FocusChanged.Add([&](bool) { ++events; });
    Application::SendFocus(false);
    Application::SendFocus(true);
    Application::FocusChanged.Remove(handle);
    EXPECT_EQ(on.Seen, (std::vector<bool>{false, true}));
    EXPECT_TRUE(off.Seen.empty());
    EXPECT_EQ(events, 2);
}

TEST_F(EngineTest, OnlyComponentsThatOverrideAFrameHookAreVisitedForIt) {
    Scene& scene = SceneManager::GetActiveScene();
    GameObject& object = GameObject::Create("Object");
    object.AddComponent<Still>();
    object.AddComponent<Focus>();
    EXPECT_EQ(scene.UpdatingCount(), 0u);
    EXPECT_EQ(scene.LateUpdatingCount(), 0u);

    auto& mover = GameObject::Create("Mover").AddComponent<Mover>();
    auto& inherited = GameObject::Create("Other").AddComponent<MoverCopy>();
    auto& follower = object.AddComponent<Follower>();
    object.AddComponent<Recorder>(&journal, "r");
    EXPECT_EQ(scene.UpdatingCount(), 3u);     // Mover, MoverCopy, Recorder
    EXPECT_EQ(scene.LateUpdatingCount(), 2u); // Follower, Recorder
    Frames(2);
    EXPECT_EQ(mover.Updates, 2);
    EXPECT_EQ(inherited.Updates, 2);
    EXPECT_EQ(follower.LateUpdates, 2);

    // A copy keeps its hooks; what is destroyed leaves the lists at the end of its frame.
    auto& copy = Instantiate(mover);
    copy.Updates = 0;
    EXPECT_EQ(scene.UpdatingCount(), 4u);
    Destroy(inherited);
    Destroy(follower);
    Frames(2);
    EXPECT_EQ(copy.Updates, 2);
    EXPECT_EQ(scene.UpdatingCount(), 3u);
    EXPECT_EQ(scene.LateUpdatingCount(), 1u);
    EXPECT_EQ(mover.Updates, 4);
}
