/*
 * Checks that the container calls Construct on objects it makes and on objects handed to Inject,
 * filling the parameters from its bindings. Most of the sample classes write to a shared Journal
 * or store the pointers they receive, so the tests can compare call order and object identity.
 * InjectBase links a class to its base so that the base's Construct runs first. Later tests repeat
 * this with private members opened by a friend declaration, and with a component that is found by
 * its dynamic type.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/di/ComponentInjectors.h"
#include "engine/di/Container.h"

namespace di = engine::di;

namespace {

struct Journal {
    std::vector<std::string> Lines;
};

struct Config {
    int Speed = 5;
};

// The base of the chain. Base stays null until its Construct has run, which lets a derived class
// see whether the order was kept.
class StepBase {
public:
    void Construct(Journal& journal) {
        Base = &journal;
        journal.Lines.push_back("base");
    }
    Journal* Base = nullptr;
};

// A derived Construct hides the one in the base, so the base step would be skipped without
// InjectBase, which names this class and the base to inject before it.
class StepMiddle : public StepBase {
public:
    using InjectBase = di::BaseInjection<StepMiddle, StepBase>;
    void Construct(Journal& journal, const Config& config) {
        // Gives "middle 5 after base" with the default Speed when the base ran, and "middle 5
        // first" when it did not.
        journal.Lines.push_back("middle " + std::to_string(config.Speed) + (Base ? " after base" : " first"));
    }
};

class StepLeaf : public StepMiddle {
public:
    using InjectBase = di::BaseInjection<StepLeaf, StepMiddle>;
    // noexcept is part of a function's type since C++17, so deducing the parameters has to accept
    // this form as well.
    void Construct(Journal& journal) noexcept { journal.Lines.push_back("leaf"); }
};

// No Construct of its own: the inherited chain runs.
class StepPlain : public StepMiddle {};

TEST(Injection, BaseConstructRunsBeforeTheDerivedOnes) {
    Journal journal;
    Config config;
    di::Container container;
    container.Bind<Journal>().FromInstance(journal);
    container.Bind<Config>().FromInstance(config);

    StepLeaf leaf;
    container.Inject(leaf);
    EXPECT_EQ(journal.Lines, (std::vector<std::string>{"base", "middle 5 after base", "leaf"}));

    journal.Lines.clear();
    // StepPlain inherits both Construct and InjectBase, and that alias still names StepMiddle.
    // Each step must nevertheless run once, with no second "middle" line.
    StepPlain plain;
    container.Inject(plain);
    EXPECT_EQ(journal.Lines, (std::vector<std::string>{"base", "middle 5 after base"}));
}

TEST(Injection, AMadeObjectIsInjectedOnceRightAfterItIsMade) {
    Journal journal;
    Config config;
    di::Container container;
    container.Bind<Journal>().FromInstance(journal);
    container.Bind<Config>().FromInstance(config);
    container.Bind<StepLeaf>();
    EXPECT_TRUE(journal.Lines.empty());
    StepLeaf& leaf = container.Resolve<StepLeaf>();
    EXPECT_EQ(leaf.Base, &journal);
    // The second Resolve returns the object made before, so the journal must not gain another
    // three lines.
    container.Resolve<StepLeaf>();
    EXPECT_EQ(journal.Lines, (std::vector<std::string>{"base", "middle 5 after base", "leaf"}));
}

class IService {
public:
    virtual ~IService() = default;
};
class Service : public IService {
public:
    using Interfaces = di::Interfaces<IService>;
};

// Takes one parameter of each form that Construct supports: references, a const reference, a raw
// pointer, a shared pointer, the container itself and the signal bus. No list of types is
// declared; the container reads them from the signature.
class Consumer {
public:
    void Construct(Config& config, const Journal& journal, IService* service,
                   std::shared_ptr<IService> shared, di::Container& container, di::SignalBus& bus) {
        TheConfig = &config;
        TheJournal = &journal;
        Service = service;
        Shared = std::move(shared);
        TheContainer = &container;
        Bus = &bus;
    }
    Config* TheConfig = nullptr;
    const Journal* TheJournal = nullptr;
    IService* Service = nullptr;
    std::shared_ptr<IService> Shared;
    di::Container* TheContainer = nullptr;
    di::SignalBus* Bus = nullptr;
};

TEST(Injection, ConstructParametersAreDeducedFromTheSignature) {
    Config config;
    Journal journal;
    di::Container container;
    container.Bind<Config>().FromInstance(config);
    container.Bind<Journal>().FromInstance(journal);
    container.BindInterfacesTo<Service>();
    container.InstallSignalBus();
    Consumer consumer;
    // Consumer itself is not bound. Inject works on an object the caller owns and fills its
    // parameters from the bindings.
    container.Inject(consumer);
    EXPECT_EQ(consumer.TheConfig, &config);
    EXPECT_EQ(consumer.TheJournal, &journal);
    EXPECT_EQ(consumer.Service, &container.Resolve<IService>());
    // The raw and the shared pointer must refer to one service, not to two made separately.
    EXPECT_EQ(consumer.Shared.get(), consumer.Service);
    // No binding was added for the container, so it has to offer itself as a parameter.
    EXPECT_EQ(consumer.TheContainer, &container);
    EXPECT_EQ(consumer.Bus, &container.Resolve<di::SignalBus>());
}

// Construct methods may depend on each other; only constructors must not.
class Ping;
class Pong {
public:
    void Construct(Ping& ping) { Other = &ping; }
    Ping* Other = nullptr;
};
class Ping {
public:
    void Construct(Pong& pong) { Other = &pong; }
    Pong* Other = nullptr;
};

TEST(Injection, ConstructMethodsMayDependOnEachOther) {
    di::Container container;
    container.Bind<Ping>();
    container.Bind<Pong>();
    // Ping is made first, and its Construct asks for Pong. Pong's Construct then asks for Ping,
    // which must get the Ping already made rather than count as a cycle.
    Ping& ping = container.Resolve<Ping>();
    ASSERT_NE(ping.Other, nullptr);
    EXPECT_EQ(ping.Other->Other, &ping);
}

TEST(Injection, AFailingParameterNamesTheMissingType) {
    di::Container container;
    Consumer consumer;
    try {
        // Nothing is bound, so filling the parameters must fail. The error has to name Config, a
        // parameter type, and not merely the class being injected.
        container.Inject(consumer);
        FAIL() << "no error";
    } catch (const di::ContainerError& error) {
        EXPECT_NE(std::string(error.what()).find("Config"), std::string::npos) << error.what();
    }
}

} // namespace

// A private Construct, reached through the InjectAccess friend.
namespace {

class PrivateService {
public:
    Journal* Seen = nullptr;

private:
    // Construct is private here, so the container can reach it just through this friend.
    // Friendship is not inherited, so a derived class with private members of its own repeats the
    // line.
    friend struct di::InjectAccess;
    void Construct(Journal& journal) {
        Seen = &journal;
        journal.Lines.push_back("private service");
    }
};

// The base's Construct and the derived class's InjectBase are both private.
class PrivateStepBase {
public:
    bool BaseRan() const { return _base; }

protected:
    friend struct di::InjectAccess;
    void Construct(Journal& journal) {
        _base = true;
        _journal = &journal;
        journal.Lines.push_back("private base");
    }

private:
    bool _base = false;
    Journal* _journal = nullptr;
};

// Uses the default private inheritance section for InjectBase too, so the friend is needed to find
// the base as well as to call Construct.
class PrivateStepLeaf : public PrivateStepBase {
private:
    friend struct di::InjectAccess;
    using InjectBase = di::BaseInjection<PrivateStepLeaf, PrivateStepBase>;
    void Construct(Journal& journal) noexcept {
        journal.Lines.push_back(BaseRan() ? "private leaf after base" : "private leaf first");
    }
};

// No Construct of its own: the private one it inherits runs.
class PrivateStepPlain : public PrivateStepBase {};

class PrivateComponent : public engine::Component {
public:
    Journal* Seen = nullptr;

private:
    friend struct di::InjectAccess;
    void Construct(Journal& journal) { Seen = &journal; }
};

} // namespace

TEST(Injection, APrivateConstructIsInjectedThroughInjectAccess) {
    Journal journal;
    di::Container container;
    container.Bind<Journal>().FromInstance(journal);

    PrivateService service;
    container.Inject(service);
    EXPECT_EQ(service.Seen, &journal);

    container.Bind<PrivateService>();
    // The container makes an object of its own here, separate from the local service, which is why
    // the journal holds the same line twice.
    EXPECT_EQ(container.Resolve<PrivateService>().Seen, &journal);
    EXPECT_EQ(journal.Lines, (std::vector<std::string>{"private service", "private service"}));
}

TEST(Injection, APrivateChainRunsBaseFirst) {
    Journal journal;
    di::Container container;
    container.Bind<Journal>().FromInstance(journal);

    PrivateStepLeaf leaf;
    container.Inject(leaf);
    EXPECT_EQ(journal.Lines, (std::vector<std::string>{"private base", "private leaf after base"}));

    journal.Lines.clear();
    PrivateStepPlain plain;
    container.Inject(plain);
    EXPECT_TRUE(plain.BaseRan());
    EXPECT_EQ(journal.Lines, (std::vector<std::string>{"private base"}));
}

TEST(Injection, AComponentWithAPrivateConstructIsInjectedByItsDynamicType) {
    // Fails at compile time if the private Construct is not detected, which is clearer than a
    // component that silently misses its injection.
    static_assert(di::detail::HasConstruct<PrivateComponent>);
    // InjectGameObject sees components whose concrete type is not known at compile time, so the
    // type has to be registered before the call.
    di::ComponentInjectors::Register<PrivateComponent>();
    EXPECT_TRUE(di::ComponentInjectors::Has(typeid(PrivateComponent)));

    Journal journal;
    di::Container container;
    container.Bind<Journal>().FromInstance(journal);
    engine::GameObject& object = engine::GameObject::Create("private");
    auto& component = object.AddComponent<PrivateComponent>();
    container.InjectGameObject(object);
    EXPECT_EQ(component.Seen, &journal);
    // A plain TEST has no fixture to tidy up after the object created above, so the scene state is
    // reset by hand.
    engine::SceneManager::Reset();
}
