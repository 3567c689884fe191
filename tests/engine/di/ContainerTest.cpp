/*
 * Checks how the container binds, makes, shares and releases objects, and how it reports failures.
 * Three table-driven suites feed a lambda or a few flags through one shared body: the kinds of
 * binding, skip-if-bound, and the error messages. The single tests cover constructor arguments,
 * parent and child lookup, retrying after a failure, and release order. Instance counts and
 * release order are recorded through namespace-level globals, so a test has to set these up before
 * it relies on them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/di/Container.h"

namespace di = engine::di;

namespace {

class IGreeter {
public:
    virtual ~IGreeter() = default;
    virtual std::string Greet() = 0;
};

class ICounter {
public:
    virtual ~ICounter() = default;
    virtual int Count() = 0;
};

// Puts the interfaces at non-zero offsets, so a missing pointer adjustment shows.
class Padding {
public:
    virtual ~Padding() = default;
    long long Filler[3] = {};
};

// Raised by the Service constructor, whoever calls it. The binding test sets it back to zero after
// making its own two objects, so from then on it counts what the container makes.
int g_servicesMade = 0;

class Service : public Padding, public IGreeter, public ICounter {
public:
    using Interfaces = di::Interfaces<IGreeter, ICounter>;
    Service() { ++g_servicesMade; }
    std::string Greet() override { return "hello"; }
    int Count() override { return 42; }
};

// Where the resolved object is expected to come from: made by the container, an object passed by
// reference, or one passed as a shared pointer.
enum class Source { New, Reference, Shared };

// One row of the binding table. AsSelf and AsInterfaces say which lookups must succeed; where a
// flag is false, the matching lookup must throw instead.
struct BindingCase {
    const char* Name;
    std::function<void(di::Container&, Service&, std::shared_ptr<Service>)> Bind;
    Source From;
    bool AsSelf;
    bool AsInterfaces;
};

class BindingKinds : public testing::TestWithParam<BindingCase> {};

TEST_P(BindingKinds, ReachableAsDeclaredAndShareOneInstance) {
    const BindingCase& c = GetParam();
    Service given;
    auto shared = std::make_shared<Service>();
    // given and shared have already raised the count to at least 2, so it is cleared before the
    // container gets its chance to make anything.
    g_servicesMade = 0;
    di::Container container;
    c.Bind(container, given, shared);
    EXPECT_EQ(g_servicesMade, 0) << "made before it was needed";

    std::vector<Service*> seen;
    if (c.AsSelf) {
        seen.push_back(&container.Resolve<Service>());
    } else {
        // Binding just the interfaces must not make the concrete type resolvable.
        EXPECT_THROW(container.Resolve<Service>(), di::ContainerError);
    }
    if (c.AsInterfaces) {
        IGreeter& greeter = container.Resolve<IGreeter>();
        ICounter& counter = container.Resolve<ICounter>();
        EXPECT_EQ(greeter.Greet(), "hello");
        EXPECT_EQ(counter.Count(), 42);
        // Casting back to Service gives pointers that can be compared with each other. The
        // interface addresses themselves differ within one object, because each base sits at its
        // own offset.
        seen.push_back(dynamic_cast<Service*>(&greeter));
        seen.push_back(dynamic_cast<Service*>(&counter));
    } else {
        EXPECT_THROW(container.Resolve<IGreeter>(), di::ContainerError);
    }
    // front() on an empty vector is undefined, so a row with both flags false has to stop here.
    ASSERT_FALSE(seen.empty());
    for (Service* s : seen) {
        EXPECT_EQ(s, seen.front());
    }
    switch (c.From) {
    case Source::New:
        // Up to three lookups have run by now, yet they must have caused a single construction.
        EXPECT_EQ(g_servicesMade, 1);
        break;
    case Source::Reference:
        EXPECT_EQ(seen.front(), &given);
        break;
    case Source::Shared:
        EXPECT_EQ(seen.front(), shared.get());
        // The by-value parameter of the Bind lambda is gone by now and this local accounts for one
        // owner, so a count above 1 means the container holds its own.
        EXPECT_GT(shared.use_count(), 1) << "the container shares the given object";
        break;
    }
    if (c.From != Source::New) {
        EXPECT_EQ(g_servicesMade, 0);
    }
}

using S = std::shared_ptr<Service>;

INSTANTIATE_TEST_SUITE_P(
    Container, BindingKinds,
    testing::Values(
        BindingCase{"SelfNew", [](di::Container& c, Service&, S) { c.Bind<Service>(); }, Source::New, true,
                    false},
        BindingCase{"SelfInstance",
                    [](di::Container& c, Service& s, S) { c.Bind<Service>().FromInstance(s); },
                    Source::Reference, true, false},
        BindingCase{"InterfacesNew", [](di::Container& c, Service&, S) { c.BindInterfacesTo<Service>(); },
                    Source::New, false, true},
        BindingCase{"InterfacesInstance",
                    [](di::Container& c, Service& s, S) { c.BindInterfacesTo<Service>().FromInstance(s); },
                    Source::Reference, false, true},
        BindingCase{"BothNew", [](di::Container& c, Service&, S) { c.BindInterfacesAndSelfTo<Service>(); },
                    Source::New, true, true},
        BindingCase{
            "BothInstance",
            [](di::Container& c, Service& s, S) { c.BindInterfacesAndSelfTo<Service>().FromInstance(s); },
            Source::Reference, true, true},
        BindingCase{"BothShared",
                    [](di::Container& c, Service&, S shared) {
                        c.BindInterfacesAndSelfTo<Service>().FromInstance(shared);
                    },
                    Source::Shared, true, true}),
    [](const testing::TestParamInfo<BindingCase>& p) { return p.param.Name; });

struct Config {
    int Speed = 3;
};

// Mixes the parameter forms the container has to supply: a reference, a const reference to a
// value, a raw pointer, a plain value and a shared pointer. ConstructorArgs repeats the
// constructor's parameter types in the same order.
class Truck {
public:
    using ConstructorArgs = di::Args<Config&, const std::string&, IGreeter*, int, std::shared_ptr<ICounter>>;
    Truck(Config& config, const std::string& name, IGreeter* greeter, int number,
          std::shared_ptr<ICounter> counter)
        : TheConfig(config), Name(name), Greeter(greeter), Number(number), Counter(std::move(counter)) {}
    // A reference member, so the bound Config has to outlive the Truck. The test declares config
    // before the container for that reason.
    Config& TheConfig;
    std::string Name;
    IGreeter* Greeter;
    int Number;
    std::shared_ptr<ICounter> Counter;
};

TEST(Container, ConstructorTakesExplicitArgumentsByTypeAndTheRestFromTheContainer) {
    Config config;
    di::Container container;
    container.Bind<Config>().FromInstance(config);
    container.BindInterfacesTo<Service>();
    // The number comes before the name here, while the constructor takes the name first. The
    // arguments are matched by type, so the order does not matter.
    container.Bind<Truck>().WithArguments(7, std::string("Ada"));

    Truck& truck = container.Resolve<Truck>();
    EXPECT_EQ(&truck.TheConfig, &config);
    EXPECT_EQ(truck.Name, "Ada");
    EXPECT_EQ(truck.Number, 7);
    // Resolving again must give the object the truck already received, which holds because a
    // binding keeps one instance.
    EXPECT_EQ(truck.Greeter, &container.Resolve<IGreeter>());
    EXPECT_EQ(truck.Counter.get(), &container.Resolve<ICounter>());
}

// Declares no ConstructorArgs, so the container has no parameter list to fill and passes on the
// explicit arguments alone.
class Steps {
public:
    explicit Steps(std::vector<int> order) : Order(std::move(order)) {}
    std::vector<int> Order;
};

TEST(Container, WithoutConstructorArgsTheConstructorTakesTheExplicitArguments) {
    di::Container container;
    container.Bind<Steps>().WithArguments(std::vector<int>{3, 1, 2});
    EXPECT_EQ(container.Resolve<Steps>().Order, (std::vector<int>{3, 1, 2}));
}

// Lookup starts in the child and falls back to the parent. The child is resolved before and after
// it gets its own Config, so the earlier parent result must not stick, and the parent must stay
// unaffected by the child's binding.
TEST(Container, ChildFindsParentBindingsAndItsOwnFirst) {
    Config parentConfig{1};
    Config childConfig{2};
    di::Container parent;
    parent.Bind<Config>().FromInstance(parentConfig);
    parent.BindInterfacesTo<Service>();
    di::Container child(&parent);
    EXPECT_EQ(&child.Resolve<IGreeter>(), &parent.Resolve<IGreeter>());
    EXPECT_EQ(&child.Resolve<Config>(), &parentConfig);
    child.Bind<Config>().FromInstance(childConfig);
    EXPECT_EQ(&child.Resolve<Config>(), &childConfig);
    EXPECT_EQ(&parent.Resolve<Config>(), &parentConfig);
}

// Skip-if-bound: a later binding of an already bound type is dropped, here or against a parent.
struct SkipCase {
    const char* Name;
    bool FirstInParent;
    bool FirstBound;
};

class SkipIfBound : public testing::TestWithParam<SkipCase> {};

TEST_P(SkipIfBound, KeepsTheFirstBinding) {
    const SkipCase& c = GetParam();
    Config first{1};
    Config second{2};
    di::Container parent;
    di::Container child(&parent);
    if (c.FirstBound) {
        (c.FirstInParent ? parent : child).Bind<Config>().FromInstance(first).IfNotBound();
    }
    // IfNotBound comes before FromInstance here and after it in the first binding, so both orders
    // of the chain must work.
    child.Bind<Config>().IfNotBound().FromInstance(second);
    // For BoundInParent the child has no earlier binding of its own, yet the parent's counts as
    // already bound, so first is expected.
    EXPECT_EQ(&child.Resolve<Config>(), c.FirstBound ? &first : &second);
    EXPECT_NO_THROW(child.Resolve<Config>()) << "a skipped binding must not make the type ambiguous";
}

INSTANTIATE_TEST_SUITE_P(Container, SkipIfBound,
                         testing::Values(SkipCase{"NotBoundYet", false, false},
                                         SkipCase{"BoundHere", false, true},
                                         SkipCase{"BoundInParent", true, true}),
                         [](const testing::TestParamInfo<SkipCase>& p) { return p.param.Name; });

TEST(Container, SkipIfBoundComparesTheInterfacesOfAnInterfaceBinding) {
    Service first;
    Service second;
    di::Container container;
    container.BindInterfacesTo<Service>().FromInstance(first);
    // IGreeter and ICounter are already taken, so this whole binding is dropped, including its
    // Service part. That is why resolving Service below throws although nothing else bound it.
    container.BindInterfacesAndSelfTo<Service>().FromInstance(second).IfNotBound();
    EXPECT_EQ(dynamic_cast<Service*>(&container.Resolve<IGreeter>()), &first);
    EXPECT_THROW(container.Resolve<Service>(), di::ContainerError);
}

// Resolve failures name what went wrong.
class Loop2;
// Loop1 and Loop2 need each other in their constructors, so neither can be made first. The
// container has to notice this while resolving instead of recursing without end.
class Loop1 {
public:
    using ConstructorArgs = di::Args<Loop2&>;
    explicit Loop1(Loop2&) {}
};
class Loop2 {
public:
    using ConstructorArgs = di::Args<Loop1&>;
    explicit Loop2(Loop1&) {}
};

class NeedsConfig {
public:
    using ConstructorArgs = di::Args<Config&>;
    explicit NeedsConfig(Config&) {}
};

// Has an int constructor and no ConstructorArgs. Bound without explicit arguments, it leaves the
// container with no way to call a constructor.
class Abstractish {
public:
    explicit Abstractish(int) {}
};

// Act gets a fresh container and must throw a ContainerError, either while binding or while
// resolving. Each entry in MessageParts must occur somewhere in the message; their order is not
// checked.
struct FailureCase {
    const char* Name;
    std::function<void(di::Container&)> Act;
    std::vector<std::string> MessageParts;
};

class ResolveFailures : public testing::TestWithParam<FailureCase> {};

TEST_P(ResolveFailures, ThrowClearErrors) {
    const FailureCase& c = GetParam();
    di::Container container;
    try {
        c.Act(container);
        // Reached when Act returns normally. An exception of another type is not caught here and
        // fails the test through the framework.
        FAIL() << "no error";
    } catch (const di::ContainerError& error) {
        std::string message = error.what();
        for (const std::string& part : c.MessageParts) {
            EXPECT_NE(message.find(part), std::string::npos) << "missing \"" << part << "\" in: " << message;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Container, ResolveFailures,
    testing::Values(
        FailureCase{"Unbound",
                    [](di::Container& c) { c.Resolve<Config>(); },
                    {"Cannot resolve", "Config", "not bound"}},
        FailureCase{"InterfacesOnly",
                    [](di::Container& c) {
                        c.BindInterfacesTo<Service>();
                        c.Resolve<Service>();
                    },
                    {"Cannot resolve", "Service", "only behind its interfaces", "IGreeter", "ICounter"}},
        FailureCase{"InterfacesOnlyInParent",
                    [](di::Container& c) {
                        c.BindInterfacesTo<Service>();
                        di::Container child(&c);
                        // The explanation must still be given when the interface binding sits in
                        // the parent and the child is the one asked.
                        child.Resolve<Service>();
                    },
                    {"Service", "only behind its interfaces"}},
        FailureCase{"BoundTwice",
                    [](di::Container& c) {
                        c.Bind<Config>();
                        // The second Bind is accepted; the clash is reported by Resolve, since a
                        // chained IfNotBound could still have dropped it.
                        c.Bind<Config>();
                        c.Resolve<Config>();
                    },
                    {"Config", "bound more than once"}},
        FailureCase{"MissingDependency",
                    [](di::Container& c) {
                        c.Bind<NeedsConfig>();
                        c.Resolve<NeedsConfig>();
                    },
                    {"Config", "not bound", "while making", "NeedsConfig"}},
        FailureCase{"ConstructorCycle",
                    [](di::Container& c) {
                        c.Bind<Loop1>();
                        c.Bind<Loop2>();
                        // Making Loop1 needs Loop2, which needs Loop1 again. The message must show
                        // the path back to where it began, as in Loop1 -> Loop2 -> Loop1.
                        c.Resolve<Loop1>();
                    },
                    {"depends on itself", "Loop1 -> ", "Loop2 -> ", "Loop1)"}},
        FailureCase{"NoUsableConstructor",
                    [](di::Container& c) {
                        c.Bind<Abstractish>();
                        c.Resolve<Abstractish>();
                    },
                    {"Cannot make", "Abstractish", "explicit arguments"}},
        FailureCase{"NullSharedInstance",
                    [](di::Container& c) { c.Bind<Config>().FromInstance(std::shared_ptr<Config>()); },
                    {"Config", "null"}},
        FailureCase{"InstanceAndArguments",
                    [](di::Container& c) {
                        // Static because the container belongs to the test body and outlives this
                        // lambda, so a local object would be gone before it.
                        static Steps steps({1});
                        // An existing instance has no constructor left to call, so arguments and
                        // an instance exclude each other. The next case checks the opposite order,
                        // which has its own message.
                        c.Bind<Steps>().WithArguments(std::vector<int>{2}).FromInstance(steps);
                    },
                    {"Steps", "constructor arguments"}},
        FailureCase{"ArgumentsForAnInstance",
                    [](di::Container& c) {
                        static Steps steps({1});
                        c.Bind<Steps>().FromInstance(steps).WithArguments(std::vector<int>{2});
                    },
                    {"Steps", "bound to an instance"}},
        FailureCase{"ComponentWithoutInstance",
                    [](di::Container& c) {
                        c.Bind<engine::Component>();
                        c.Resolve<engine::Component>();
                    },
                    {"Cannot make", "engine::Component", "FromInstance"}},
        FailureCase{"SignalBusTwice",
                    [](di::Container& c) {
                        c.InstallSignalBus();
                        c.InstallSignalBus();
                    },
                    {"signal bus"}}),
    [](const testing::TestParamInfo<FailureCase>& p) { return p.param.Name; });

TEST(Container, AFailedConstructionCanBeRetriedOnceTheDependencyIsBound) {
    Config config;
    di::Container container;
    container.Bind<NeedsConfig>();
    // The failed attempt must leave no half-made object and no mark that NeedsConfig is still
    // being made, or the second Resolve would fail too.
    EXPECT_THROW(container.Resolve<NeedsConfig>(), di::ContainerError);
    container.Bind<Config>().FromInstance(config);
    EXPECT_NO_THROW(container.Resolve<NeedsConfig>());
}

// Made objects are released newest first: a dependency outlives the object made from it.
std::vector<std::string>* g_released = nullptr;

// The destructor writes through g_released without a check, so the pointer must be set whenever an
// Early is destroyed. The same goes for Late and Holder.
class Early {
public:
    ~Early() { g_released->push_back("Early"); }
};
class Late {
public:
    using ConstructorArgs = di::Args<Early&>;
    explicit Late(Early& early) : Dependency(early) {}
    ~Late() { g_released->push_back("Late"); }
    Early& Dependency;
};

// Needs Early only from its Construct, so Early is made after it and must still outlive it.
class Holder {
public:
    void Construct(Early& early) { Dependency = &early; }
    ~Holder() { g_released->push_back("Holder"); }
    Early* Dependency = nullptr;
};

TEST(Container, ReleasesMadeObjectsBeforeWhatTheyDependOn) {
    // The first pass needs Early through Late's constructor, so Early is finished first. The
    // second needs it through Holder's Construct, so Holder exists before Early does.
    for (bool throughConstruct : {false, true}) {
        std::vector<std::string> released;
        g_released = &released;
        {
            // The inner scope destroys the container, and with it the objects it made, before the
            // list is checked.
            di::Container container;
            container.Bind<Late>();
            container.Bind<Holder>();
            // Early is bound last, so releasing in reverse binding order would destroy it first
            // and fail the check. The order has to follow the dependencies.
            container.Bind<Early>();
            if (throughConstruct) {
                container.Resolve<Holder>();
            } else {
                container.Resolve<Late>();
            }
        }
        // Just two names are expected per pass, because the type that was bound but not resolved
        // is not made.
        EXPECT_EQ(released, (std::vector<std::string>{throughConstruct ? "Holder" : "Late", "Early"}));
        g_released = nullptr;
    }
}

} // namespace
