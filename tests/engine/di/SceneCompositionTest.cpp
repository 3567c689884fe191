/*
 * Opens scenes through the scene manager and frame loop and checks when their container is built,
 * components are injected and woken, and services are initialised and disposed. A scene gets its
 * bindings from an asset installer and then a component installer. The test classes write to one
 * shared journal, so comparing its lines checks both order and frame. The later tests use a
 * container owned by the fixture to copy a component template through a placeholder factory, and
 * check that the copy is injected before it wakes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/di/ComponentInjectors.h"
#include "engine/di/Container.h"
#include "engine/di/SceneComposition.h"
#include "engine/di/SceneContext.h"

namespace di = engine::di;
using engine::GameObject;

namespace {

struct Journal {
    std::vector<std::string> Lines;
    void Note(const std::string& line) {
        // The frame count goes in front, so a line such as "2 start late" also pins the frame in
        // which the call came.
        Lines.push_back(std::to_string(engine::Time::FrameCount()) + " " + line);
    }
};

struct Config {
    // The default tells the two installers apart: 4 comes from the asset installer, 99 from the
    // component installer.
    int Speed = 4;
};

// The journal comes in through the constructor and the config later through Construct, which is
// why "made controller" precedes "inject controller 4". The destructor still writes to the
// journal, so the journal has to outlive the container that holds the controller.
class Controller : public di::IInitializable, public di::IDisposable {
public:
    using Interfaces = di::Interfaces<di::IInitializable, di::IDisposable>;
    using ConstructorArgs = di::Args<Journal&>;
    explicit Controller(Journal& journal) : _journal(journal) { _journal.Note("made controller"); }
    ~Controller() override { _journal.Note("released controller"); }
    void Construct(Config& config) { _journal.Note("inject controller " + std::to_string(config.Speed)); }
    void Initialize() override { _journal.Note("init controller"); }
    void Dispose() override { _journal.Note("dispose controller"); }

private:
    Journal& _journal;
};

class Panel : public engine::Component {
public:
    void Construct(Journal& journal, Controller& controller) {
        _journal = &journal;
        _controller = &controller;
        journal.Note("inject " + gameObject().Name());
    }

protected:
    void Awake() override { Note("wake"); }
    void Start() override { Note("start"); }
    void OnDestroy() override { Note("destroy"); }

private:
    // Until Construct has run there is no journal to write to, so a callback that comes too early
    // fails the test here instead of dereferencing null.
    void Note(const std::string& what) {
        if (_journal) {
            _journal->Note(what + " " + gameObject().Name());
        } else {
            ADD_FAILURE() << what << " before injection on " << gameObject().Name();
        }
    }
    Journal* _journal = nullptr;
    Controller* _controller = nullptr;
};

// Neither installer binds it, so a Construct that asks for it cannot be resolved.
struct Missing {};

// Its injection cannot succeed: it must be taken out before anything wakes.
class Broken : public engine::Component {
public:
    void Construct(Missing&) {}

protected:
    void Awake() override { ADD_FAILURE() << "a component whose injection failed woke"; }
};

class ConfigInstaller : public di::AssetInstaller {
public:
    explicit ConfigInstaller(std::shared_ptr<Config> config) : _config(std::move(config)) {}
    void InstallBindings(di::Container& container) override {
        container.Bind<Config>().FromInstance(_config).IfNotBound();
    }

private:
    std::shared_ptr<Config> _config;
};

class TownInstaller : public di::ComponentInstaller {
public:
    // InstallBindings dereferences this, so it has to be set before the installers run.
    Journal* TheJournal = nullptr;
    void InstallBindings(di::Container& container) override {
        // The asset installer ran first: this one is skipped.
        container.Bind<Config>().FromInstance(std::make_shared<Config>(Config{99})).IfNotBound();
        // Bound as the caller's own object, not a copy: the tests read the lines from the
        // fixture's journal.
        container.Bind<Journal>().FromInstance(*TheJournal);
        container.BindInterfacesAndSelfTo<Controller>();
    }
};

class SceneCompositionTest : public testing::Test {
protected:
    void SetUp() override {
        engine::FrameLoop::Reset();
        engine::SceneManager::Reset();
        di::SceneComposition::Install();
        di::ComponentInjectors::Register<Panel>();
        di::ComponentInjectors::Register<Broken>();
        engine::SceneManager::SetBuildList({"Town", "Other"});
    }
    // Runs before the fixture's members are destroyed, so the journal still exists while the
    // scenes are reset.
    void TearDown() override {
        engine::FrameLoop::Reset();
        engine::SceneManager::Reset();
    }
    void Frame() { engine::FrameLoop::RunFrame(0.1); }

    // A context with its two installers, an active and an inactive panel.
    void BuildTown(engine::Scene& scene, bool withBroken = false) {
        GameObject& context = GameObject::Create("Context", scene);
        auto& sceneContext = context.AddComponent<di::SceneContext>();
        auto& installer = context.AddComponent<TownInstaller>();
        installer.TheJournal = &journal;
        sceneContext.AssetInstallers.push_back(std::make_shared<ConfigInstaller>(std::make_shared<Config>()));
        sceneContext.Installers.push_back(&installer);
        GameObject::Create("active", scene).AddComponent<Panel>();
        GameObject& hidden = GameObject::Create("hidden", scene);
        hidden.AddComponent<Panel>();
        // Switched off only after the panel was added, yet the panel does not wake: while a load
        // is being built nothing wakes, and the state at the end of the build decides.
        hidden.SetActive(false);
        if (withBroken) {
            // Placed ahead of the late panel, so that the test can see the opening go on past the
            // failed component.
            GameObject::Create("broken", scene).AddComponent<Broken>();
        }
        GameObject::Create("late", scene).AddComponent<Panel>();
    }

    Journal journal;
};

TEST_F(SceneCompositionTest, OpensInjectAllThenWakeThenInitialiseThenStartAndDisposesAtUnload) {
    engine::SceneManager::RegisterBuilder("Town", [&](engine::Scene& scene) { BuildTown(scene); });
    engine::SceneManager::RegisterBuilder("Other", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("Town");
    Frame(); // frame 1 applies the load at its end
    Frame(); // frame 2 starts the components
    // Injection reaches the inactive panel too, and is finished for the whole scene before the
    // first wake. The hidden panel then has no wake or start line. Initialize comes after the
    // wakes but in the same frame; Start waits for the next one.
    EXPECT_EQ(journal.Lines, (std::vector<std::string>{
                                 "1 made controller",
                                 "1 inject controller 4",
                                 "1 inject active",
                                 "1 inject hidden",
                                 "1 inject late",
                                 "1 wake active",
                                 "1 wake late",
                                 "1 init controller",
                                 "2 start active",
                                 "2 start late",
                             }));
    di::SceneContext* context = di::SceneComposition::FindContext(engine::SceneManager::GetActiveScene());
    ASSERT_NE(context, nullptr);
    ASSERT_NE(context->GetContainer(), nullptr);
    // 4 and not 99: the asset installer's binding was there first, so IfNotBound dropped the
    // second one.
    EXPECT_EQ(context->GetContainer()->Resolve<Config>().Speed, 4);

    journal.Lines.clear();
    engine::SceneManager::LoadScene("Other");
    Frame();
    // The components go first and the controller they were given is disposed after them, then
    // released. The hidden panel never woke, so it gets no destroy line.
    EXPECT_EQ(journal.Lines, (std::vector<std::string>{
                                 "3 destroy active",
                                 "3 destroy late",
                                 "3 dispose controller",
                                 "3 released controller",
                             }));
}

TEST_F(SceneCompositionTest, AComponentWhoseInjectionFailsIsRemovedBeforeAnythingWakes) {
    engine::ScopedLogCapture log;
    engine::SceneManager::RegisterBuilder("Town", [&](engine::Scene& scene) { BuildTown(scene, true); });
    engine::SceneManager::LoadScene("Town");
    Frame();
    Frame();
    // The log has to name both the type that could not be resolved and the object whose component
    // asked for it.
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "Missing"));
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "'broken'"));
    EXPECT_EQ(journal.Lines.back(), "2 start late") << "the rest of the scene still opens";
}

TEST_F(SceneCompositionTest, ASceneWithoutContextOpensWithoutContainer) {
    engine::SceneManager::RegisterBuilder("Town", [](engine::Scene& scene) {
        GameObject::Create("lonely", scene).AddComponent<engine::Component>();
    });
    engine::SceneManager::LoadScene("Town");
    Frame();
    // A null context is the normal answer for a scene that has none, so callers have to check for
    // it.
    EXPECT_EQ(di::SceneComposition::FindContext(engine::SceneManager::GetActiveScene()), nullptr);
}

// Placeholder factory: a copy of a template, injected before it wakes.
class Item : public engine::Component {
public:
    Item() = default;
    // As with authored fields only: what was injected into the template is not carried over.
    Item(const Item& other) : Component(other) {}
    void Construct(Journal& journal) {
        _journal = &journal;
        journal.Note("inject " + gameObject().Name());
    }
    bool Injected() const { return _journal != nullptr; }

protected:
    void Awake() override {
        if (_journal) {
            _journal->Note("wake " + gameObject().Name());
        } else {
            ADD_FAILURE() << "woke before injection: " << gameObject().Name();
        }
    }

private:
    // The copy constructor does not mention this field, so a copy starts with null again. Were the
    // pointer copied along, Injected() would be true for a copy that the container had never
    // injected.
    Journal* _journal = nullptr;
};

class ItemFactory : public di::PlaceholderFactory<Item*, const Item&, engine::Transform*> {};

class ItemMaker : public di::IFactory<Item*, const Item&, engine::Transform*> {
public:
    using ConstructorArgs = di::Args<di::Container&>;
    explicit ItemMaker(di::Container& container) : _container(container) {}
    Item* Create(const Item& original, engine::Transform* parent) override {
        // The copy takes in the whole object with its children, and each Item in it is injected.
        // If an injection fails, the ContainerError passes through to the caller of Create.
        return &_container.InstantiateComponent(original, parent);
    }

private:
    di::Container& _container;
};

class PlaceholderFactoryInScene : public SceneCompositionTest {
protected:
    void SetUp() override {
        // The base set-up comes first, since it resets the engine and installs the injection that
        // the rest builds on.
        SceneCompositionTest::SetUp();
        di::ComponentInjectors::Register<Item>();
        container.Bind<Journal>().FromInstance(journal);
        container.BindFactory<ItemFactory, ItemMaker>();
    }
    // A member of the derived fixture, so it is destroyed before the journal in the base that it
    // is bound to.
    di::Container container;
};

TEST_F(PlaceholderFactoryInScene, CopiesTheTemplateUnderTheParentAndInjectsTheCopyBeforeItWakes) {
    for (bool templateActive : {true, false}) {
        SCOPED_TRACE(templateActive ? "active template" : "inactive template");
        journal.Lines.clear();
        GameObject& list = GameObject::Create("List");
        GameObject& templateObject = GameObject::Create("Line");
        // No scene is being loaded here, so a component added to an active object could wake at
        // once. The template stays inactive until its own item and the label's are injected.
        templateObject.SetActive(false);
        Item& original = templateObject.AddComponent<Item>();
        GameObject& label = GameObject::Create("Label");
        // Put under the inactive template before it gets its item, so that the item does not wake
        // uninjected.
        label.transform().SetParent(&templateObject.transform(), false);
        container.Inject(label.AddComponent<Item>());
        container.Inject(original);
        templateObject.SetActive(templateActive);
        // In the active pass the line above woke the originals; their lines are dropped so that
        // only those of the copy are compared.
        journal.Lines.clear();

        Item* copy = container.Resolve<ItemFactory>().Create(original, &list.transform());
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, &original);
        EXPECT_TRUE(copy->Injected());
        EXPECT_EQ(copy->transform().Parent(), &list.transform());
        if (templateActive) {
            // Both injections come before the first wake, parent ahead of child. The frame is 0
            // because the test runs none.
            EXPECT_EQ(journal.Lines, (std::vector<std::string>{"0 inject Line(Clone)", "0 inject Label",
                                                               "0 wake Line(Clone)", "0 wake Label"}));
        } else {
            EXPECT_EQ(journal.Lines, (std::vector<std::string>{"0 inject Line(Clone)", "0 inject Label"}));
            copy->gameObject().SetActive(true);
            // The copy of an inactive template sleeps until it is switched on, and the child wakes
            // after its parent.
            EXPECT_EQ(journal.Lines.back(), "0 wake Label");
        }
    }
}

class BrokenItem : public engine::Component {
public:
    void Construct(Missing&) {}

protected:
    void Awake() override {
        // The template itself does wake in the test, without injection, and that is allowed. Only
        // its copy, named "Line(Clone)", must not.
        if (gameObject().Name() != "Line") {
            ADD_FAILURE() << "a copy whose injection failed woke";
        }
    }
};

TEST_F(PlaceholderFactoryInScene, ACopyWhoseInjectionFailsIsDestroyedUnwoken) {
    di::ComponentInjectors::Register<BrokenItem>();
    GameObject& templateObject = GameObject::Create("Line");
    templateObject.SetActive(false);
    Item& original = templateObject.AddComponent<Item>();
    templateObject.AddComponent<BrokenItem>();
    // Only the item is injected by hand; the broken one beside it cannot be, and makes the copy
    // fail later.
    container.Inject(original);
    templateObject.SetActive(true);
    EXPECT_THROW(container.Resolve<ItemFactory>().Create(original, nullptr), di::ContainerError);
    Frame(); // the copy is removed at the end of the frame
    int copies = 0;
    for (const auto& object : engine::SceneManager::GetActiveScene().Objects()) {
        copies += object->Name() == "Line(Clone)" ? 1 : 0;
    }
    EXPECT_EQ(copies, 0);
}

} // namespace
