// Opening a scene file through the scene manager and the container, and closing it again.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/Awaitables.h"
#include "engine/async/Task.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/di/AssetInstaller.h"
#include "engine/di/ComponentInstaller.h"
#include "engine/di/Container.h"
#include "engine/di/SceneComposition.h"
#include "engine/scenefile/EngineComponents.h"
#include "engine/scenefile/SceneFile.h"

namespace di = engine::di;
namespace sf = engine::scenefile;

namespace {

// Takes every event in the order it happens, so that one comparison checks the whole sequence. It
// is global because the loader and the container make the objects that write to it; SetUp empties
// it.
std::vector<std::string> journal;
void Note(const std::string& line) {
    // The frame number goes in front, so an event in the right order but the wrong frame still
    // fails, as "2 wake Tower" would against "1 wake Tower".
    journal.push_back(std::to_string(engine::Time::FrameCount()) + " " + line);
}

// Read from an asset file and shared through the container; its Speed shows up in the injection
// notes, which proves that the file's value arrived there.
struct OrderConfig {
    int32_t Speed = 0;
    static std::shared_ptr<OrderConfig> FromJson(const engine::json::Node& node) {
        auto config = std::make_shared<OrderConfig>();
        node.Read("Speed", config->Speed);
        return config;
    }
};

// Made by the container when the first injection asks for it.
class Service : public di::IInitializable, public di::IDisposable {
public:
    using Interfaces = di::Interfaces<di::IInitializable, di::IDisposable>;
    // Construction and destruction are noted too, so the journal shows when the container makes
    // the service and when it lets go of it.
    Service() { Note("made service"); }
    ~Service() override { Note("released service"); }
    void Construct(OrderConfig& config) { Note("inject service " + std::to_string(config.Speed)); }
    void Initialize() override { Note("initialise service"); }
    void Dispose() override { Note("dispose service"); }
};

// A scene component that notes each stage of its life. The file places several of them, told apart
// by the names of their objects.
class Tower : public engine::Component, public di::IInitializable {
public:
    using Interfaces = di::Interfaces<di::IInitializable>;
    // Called by the container before Awake, which is what lets Awake rely on the service.
    void Construct(Service& service, OrderConfig& config) {
        _service = &service;
        Note("inject " + gameObject().Name() + " " + std::to_string(config.Speed));
    }
    void Initialize() override { Note("initialise " + gameObject().Name()); }

protected:
    // A wake before injection finds the pointer still null and adds a word to the note, so a wrong
    // order also shows in the text.
    void Awake() override { Note("wake " + gameObject().Name() + (_service ? "" : " uninjected")); }
    void Start() override {
        Note("start " + gameObject().Name());
        // Start does not wait for the task. Its 100 s delay is far longer than the few frames of
        // 0.1 s run here, so the test sees it end by cancellation.
        Wait(gameObject().Name()).Forget();
    }
    void OnDestroy() override { Note("destroy " + gameObject().Name()); }

private:
    // Static and given the name by value: the coroutine keeps its own copy and touches no member,
    // so its last note does not depend on the component still being there.
    static engine::async::Task<void> Wait(std::string name) {
        bool cancelled = false;
        try {
            co_await engine::async::Delay(100.0);
        } catch (const engine::OperationCanceledException&) {
            cancelled = true;
        }
        // Both endings meet here, after the handler, and the flag tells which one it was.
        Note((cancelled ? "task cancelled " : "task ended ") + name);
    }

    Service* _service = nullptr;
};

// Binds the service for the container to make, and one tower that already stands in the scene.
// Gate is not bound here, which is why it is injected and woken but gets no Initialize.
class OrderInstaller : public di::ComponentInstaller {
public:
    void InstallBindings(di::Container& container) override {
        container.BindInterfacesAndSelfTo<Service>();
        container.BindInterfacesAndSelfTo<Tower>().FromInstance(*_tower);
    }
    void VisitFields(sf::FieldVisitor& v) { v.Field("_tower", _tower); }

private:
    engine::Ref<Tower> _tower;
};

// Binds the config held by an installer that is itself an asset, so the service and the towers all
// receive the same instance.
class OrderConfigInstaller : public di::AssetInstaller {
public:
    void InstallBindings(di::Container& container) override {
        container.Bind<OrderConfig>().FromInstance(_config);
    }
    void VisitFields(sf::FieldVisitor& v) { v.Field("_config", _config); }

private:
    std::shared_ptr<OrderConfig> _config;
};

std::filesystem::path FixtureContent() {
    // The variable may be unset, which gives null; the path then starts at the working directory.
    const char* source = std::getenv("STONEQUAY_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "tests" / "engine" / "scenefile" / "content";
}

class ScenarioTest : public testing::Test {
protected:
    void SetUp() override {
        journal.clear();
        engine::FrameLoop::Reset();
        engine::SceneManager::Reset();
        di::SceneComposition::Install();
        sf::RegisterEngineComponents(registry);
        registry.Register<OrderInstaller>("OrderInstaller");
        registry.Register<Tower>("Tower");
        registry.Assets().Register<OrderConfig>("OrderConfig");
        registry.Assets().Register<OrderConfigInstaller, di::AssetInstaller>("OrderConfigInstaller");
        sf::SceneFiles::SetContentRoot(FixtureContent());
        sf::SceneFiles::Install(registry);
        // "Missing" is registered like a real scene although its file does not exist, so that
        // loading it gets as far as opening the file.
        sf::SceneFiles::RegisterBuilder("Order");
        sf::SceneFiles::RegisterBuilder("Missing");
        engine::SceneManager::SetBuildList({"Order", "Missing"});
    }
    void TearDown() override {
        engine::FrameLoop::Reset();
        engine::SceneManager::Reset();
        sf::SceneFiles::Uninstall();
        // The content root is global too; it is set back so that later tests do not read this
        // fixture's folder.
        sf::SceneFiles::SetContentRoot("content");
    }
    void Frame() { engine::FrameLoop::RunFrame(0.1); }

    sf::ComponentRegistry registry;
};

TEST_F(ScenarioTest, ASceneFileOpensInjectWakeInitialiseStartAndUnloadsCancelDestroyDispose) {
    engine::SceneManager::LoadScene("Order");
    Frame(); // the load is applied at the end of frame 1
    Frame(); // frame 2 starts the components
    // The first injection asks for the service, which is made and injected itself before Tower
    // receives it. All injections come before the first wake, the wakes before Initialize, and
    // Start waits for the next frame. Hidden is injected like the others but neither wakes nor
    // starts.
    EXPECT_EQ(journal, (std::vector<std::string>{
                           "1 made service",
                           "1 inject service 7",
                           "1 inject Tower 7",
                           "1 inject Hidden 7",
                           "1 inject Gate 7",
                           "1 wake Tower",
                           "1 wake Gate",
                           "1 initialise service",
                           "1 initialise Tower",
                           "2 start Tower",
                           "2 start Gate",
                       }));
    engine::Scene& scene = engine::SceneManager::GetActiveScene();
    // Stops the test here on a wrong count, because the indexes below would otherwise reach past
    // the end.
    ASSERT_EQ(scene.Objects().size(), 5u);
    const engine::Transform& town = scene.Objects()[1]->transform();
    EXPECT_EQ(town.LocalPosition(), engine::Vector3(10, 0, 5));
    EXPECT_EQ(town.LocalScale(), engine::Vector3(2, 2, 2));
    // An unturned object has 0 here, so this shows that the file's rotation was applied.
    EXPECT_NEAR(town.Forward().x, 1.0f, 1e-5f);
    EXPECT_FALSE(scene.Objects()[3]->ActiveSelf());

    // From here on the journal holds only what unloading causes.
    journal.clear();
    engine::ScopedLogCapture log;
    engine::SceneManager::LoadScene("Missing");
    Frame();
    // Tasks are cancelled while their components still exist, then the components are destroyed,
    // and the container disposes and releases the service last. A tower can therefore still use
    // its service in OnDestroy. Hidden never woke, so it leaves no destroy note.
    EXPECT_EQ(journal, (std::vector<std::string>{
                           "3 task cancelled Tower",
                           "3 task cancelled Gate",
                           "3 destroy Tower",
                           "3 destroy Gate",
                           "3 dispose service",
                           "3 released service",
                       }));
    // The missing file is an error; the scene still opens, empty.
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "Missing.json: the file cannot be opened"));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().Name(), "Missing");
    EXPECT_TRUE(engine::SceneManager::GetActiveScene().Objects().empty());
}

} // namespace
