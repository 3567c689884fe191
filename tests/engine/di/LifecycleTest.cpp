/*
 * Checks the container's Initialize and Dispose: which objects they reach, in what order, and what
 * happens when one of them throws. Tracked objects write numbered lines to a shared Journal, so
 * one list shows both order and repetition. Initialize first makes the bound initialisable objects
 * that do not exist yet, then initialises in binding order; Dispose goes through existing objects
 * in reverse. Failures are expected in the captured log and not as exceptions, while the
 * neighbouring objects still run.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/di/Container.h"

namespace di = engine::di;

namespace {

struct Journal {
    std::vector<std::string> Lines;
};

// An initialisable and disposable object that writes what happens to it.
template <int N> class Tracked : public di::IInitializable, public di::IDisposable {
public:
    using Interfaces = di::Interfaces<di::IInitializable, di::IDisposable>;
    using ConstructorArgs = di::Args<Journal&>;
    // Writing "made" here lets the tests tell construction apart from initialisation. N gives each
    // binding a distinct type and is the number in its lines.
    explicit Tracked(Journal& journal) : _journal(journal) { Write("made"); }
    void Initialize() override { Write("init"); }
    void Dispose() override { Write("dispose"); }

private:
    void Write(const char* what) { _journal.Lines.push_back(std::string(what) + " " + std::to_string(N)); }
    Journal& _journal;
};

// Throws from both calls, so a single binding covers the error path of Initialize and that of
// Dispose.
class Failing : public di::IInitializable, public di::IDisposable {
public:
    using Interfaces = di::Interfaces<di::IInitializable, di::IDisposable>;
    void Initialize() override { throw std::runtime_error("initialise failed"); }
    void Dispose() override { throw std::runtime_error("dispose failed"); }
};

TEST(Lifecycle, InitialisesOnceInBindingOrderAfterMakingTheMissingOnes) {
    Journal journal;
    di::Container container;
    container.Bind<Journal>().FromInstance(journal);
    Tracked<1> given(journal);
    // Making given by hand wrote "made 1". It is removed so that the list shows just what the
    // container does.
    journal.Lines.clear();
    container.BindInterfacesAndSelfTo<Tracked<1>>().FromInstance(given);
    container.BindInterfacesTo<Tracked<2>>();
    container.BindInterfacesAndSelfTo<Tracked<3>>();
    // Made early and out of binding order, so that Initialize finds a mix of given, missing and
    // existing objects.
    container.Resolve<Tracked<3>>();
    EXPECT_EQ(journal.Lines, (std::vector<std::string>{"made 3"}));

    container.Initialize();
    // Tracked<2> is the one still missing, so it is made before any init runs. The init lines then
    // follow the order of binding, 1, 2, 3, although 3 was made before 2.
    EXPECT_EQ(journal.Lines, (std::vector<std::string>{"made 3", "made 2", "init 1", "init 2", "init 3"}));
    container.Initialize();
    EXPECT_EQ(journal.Lines.size(), 5u) << "initialised twice";
}

TEST(Lifecycle, DisposesWhatExistsInReverseBindingOrderOnce) {
    Journal journal;
    di::Container container;
    container.Bind<Journal>().FromInstance(journal);
    container.BindInterfacesAndSelfTo<Tracked<1>>();
    container.BindInterfacesAndSelfTo<Tracked<2>>(); // never made: nothing to dispose
    container.BindInterfacesAndSelfTo<Tracked<3>>();
    // 3 is made before 1 on purpose. Undoing the order of making would give 1 then 3, while
    // reverse binding order gives the expected 3 then 1.
    container.Resolve<Tracked<3>>();
    container.Resolve<Tracked<1>>();
    journal.Lines.clear();

    container.Dispose();
    EXPECT_EQ(journal.Lines, (std::vector<std::string>{"dispose 3", "dispose 1"}));
    container.Dispose();
    EXPECT_EQ(journal.Lines.size(), 2u) << "disposed twice";
}

TEST(Lifecycle, AThrowingInitializeOrDisposeIsLoggedAndTheOthersStillRun) {
    engine::ScopedLogCapture log;
    Journal journal;
    di::Container container;
    container.Bind<Journal>().FromInstance(journal);
    container.BindInterfacesTo<Tracked<1>>();
    // Bound between two working objects, so there is a neighbour left to run after the failure in
    // either direction.
    container.BindInterfacesTo<Failing>();
    container.BindInterfacesTo<Tracked<2>>();
    container.Initialize();
    // Failing is still disposed although its Initialize threw, which is why both messages must be
    // in the log.
    container.Dispose();
    EXPECT_EQ(journal.Lines,
              (std::vector<std::string>{"made 1", "made 2", "init 1", "init 2", "dispose 2", "dispose 1"}));
    EXPECT_TRUE(log->Contains(engine::LogLevel::Exception, "initialise failed"));
    EXPECT_TRUE(log->Contains(engine::LogLevel::Exception, "dispose failed"));
}

struct Unbound {};

// Its dependency is not bound, so the constructor cannot be called. Reaching Initialize would mean
// the container went on without the object.
class NeedsUnbound : public di::IInitializable {
public:
    using Interfaces = di::Interfaces<di::IInitializable>;
    using ConstructorArgs = di::Args<Unbound&>;
    explicit NeedsUnbound(Unbound&) {}
    void Initialize() override { ADD_FAILURE() << "made without its dependency"; }
};

TEST(Lifecycle, AnInitialisableThatCannotBeMadeIsLoggedAndTheOthersStillRun) {
    engine::ScopedLogCapture log;
    Journal journal;
    di::Container container;
    container.Bind<Journal>().FromInstance(journal);
    container.BindInterfacesTo<Tracked<1>>();
    container.BindInterfacesTo<NeedsUnbound>();
    container.BindInterfacesTo<Tracked<2>>();
    container.Initialize();
    // The failure falls between making 1 and making 2, and must stop neither the remaining objects
    // from being made nor the init pass that follows.
    EXPECT_EQ(journal.Lines, (std::vector<std::string>{"made 1", "made 2", "init 1", "init 2"}));
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "Cannot initialise"));
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "Unbound"));
}

class ThrowsWhenMade : public di::IInitializable {
public:
    using Interfaces = di::Interfaces<di::IInitializable>;
    ThrowsWhenMade() { throw std::runtime_error("the constructor gave up"); }
    void Initialize() override { ADD_FAILURE() << "initialised without being made"; }
};

// The constructor succeeds and the injection after it throws. The object must then count as not
// made, so its Initialize must not run.
class ThrowsWhenInjected : public di::IInitializable {
public:
    using Interfaces = di::Interfaces<di::IInitializable>;
    void Construct(Journal&) { throw std::logic_error("the injection gave up"); }
    void Initialize() override { ADD_FAILURE() << "initialised after a failed injection"; }
};

class ThrowsSomethingElse : public di::IInitializable {
public:
    using Interfaces = di::Interfaces<di::IInitializable>;
    // An int carries no what() text, so a handler for std::exception alone would let it through.
    // The test can therefore look just for the type name in the log.
    ThrowsSomethingElse() { throw 42; }
    void Initialize() override { ADD_FAILURE() << "initialised without being made"; }
};

TEST(Lifecycle, AConstructorOrConstructThatThrowsAnyErrorIsLoggedAndTheOthersStillRun) {
    engine::ScopedLogCapture log;
    Journal journal;
    di::Container container;
    container.Bind<Journal>().FromInstance(journal);
    container.BindInterfacesTo<Tracked<1>>();
    container.BindInterfacesTo<ThrowsWhenMade>();
    container.BindInterfacesTo<Tracked<2>>();
    container.BindInterfacesTo<ThrowsWhenInjected>();
    container.BindInterfacesTo<ThrowsSomethingElse>();
    container.BindInterfacesTo<Tracked<3>>();
    // Three different throws happen inside this call, from two constructors and one Construct, and
    // none may reach the caller.
    EXPECT_NO_THROW(container.Initialize());
    EXPECT_EQ(journal.Lines,
              (std::vector<std::string>{"made 1", "made 2", "made 3", "init 1", "init 2", "init 3"}));
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "Cannot initialise"));
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "ThrowsWhenMade"));
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "the constructor gave up"));
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "ThrowsWhenInjected"));
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "the injection gave up"));
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "ThrowsSomethingElse"));
}

TEST(Lifecycle, OnlyTheContainersOwnBindingsAreInitialised) {
    Journal journal;
    di::Container parent;
    parent.Bind<Journal>().FromInstance(journal);
    parent.BindInterfacesTo<Tracked<1>>();
    di::Container child(&parent);
    child.BindInterfacesTo<Tracked<2>>();
    // Tracked<2> takes its Journal from the parent, so lookup does cross to the parent.
    // Initialisation does not: Tracked<1> is neither made nor initialised.
    child.Initialize();
    EXPECT_EQ(journal.Lines, (std::vector<std::string>{"made 2", "init 2"}));
}

} // namespace
