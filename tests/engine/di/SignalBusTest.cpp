/*
 * Checks a signal bus that calls its handlers directly from Fire, in the order they subscribed. A
 * signal type has to be declared before it is fired, subscribed to or unsubscribed from, so the
 * fixture declares three types in its constructor. Handlers append to a shared list of calls,
 * which the tests compare. Further tests change subscriptions or fire again from inside a handler,
 * and a table of misuses checks the text of each error.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/di/SignalBus.h"

namespace di = engine::di;

namespace {

struct Upgrade {
    float Value = 0;
    int Type = 0;
};
struct MoveSignal {};
struct QuestProgress {
    int Value = 0;
};
// Left out of the fixture's declarations as well, so the misuse cases can use it as an unknown
// type.
struct Undeclared {};

class Listener {
public:
    explicit Listener(std::vector<std::string>& calls, std::string name)
        : _calls(calls), _name(std::move(name)) {}
    virtual ~Listener() = default;
    void ApplyUpgrade(const Upgrade& upgrade) {
        _calls.push_back(_name + " upgrade " + std::to_string(upgrade.Type));
    }
    void OnMove() { _calls.push_back(_name + " move"); }

private:
    std::vector<std::string>& _calls;
    std::string _name;
};

class SignalBusTest : public testing::Test {
protected:
    SignalBusTest() {
        Bus.DeclareSignal<Upgrade>();
        Bus.DeclareSignal<MoveSignal>();
        Bus.DeclareSignal<QuestProgress>();
    }
    di::SignalBus Bus;
    std::vector<std::string> Calls;
};

TEST_F(SignalBusTest, FiresSynchronouslyInSubscriptionOrderWithoutHistory) {
    Listener a(Calls, "a");
    Bus.Fire(Upgrade{1.0f, 7}); // nobody yet; nothing is kept for later subscribers
    Bus.Subscribe<Upgrade>(a, &Listener::ApplyUpgrade);
    Bus.Subscribe<Upgrade>([&](const Upgrade& u) { Calls.push_back("lambda " + std::to_string(u.Value)); });
    Bus.Subscribe<Upgrade>([&] { Calls.push_back("no payload"); });
    Bus.Subscribe<MoveSignal>(a, &Listener::OnMove);
    Bus.Fire(Upgrade{2.5f, 3});
    // std::to_string writes a float with six decimals, hence "2.500000". The handler without a
    // parameter is called for the same signal.
    EXPECT_EQ(Calls, (std::vector<std::string>{"a upgrade 3", "lambda 2.500000", "no payload"}));
    Calls.clear();
    Bus.Fire<MoveSignal>();
    EXPECT_EQ(Calls, (std::vector<std::string>{"a move"}));
}

TEST_F(SignalBusTest, UnsubscribesByHandleAndByHandlerIdentity) {
    Listener a(Calls, "a");
    Listener b(Calls, "b");
    Bus.Subscribe<Upgrade>(a, &Listener::ApplyUpgrade);
    Bus.Subscribe<Upgrade>(b, &Listener::ApplyUpgrade);
    di::SignalHandle handle = Bus.Subscribe<Upgrade>([&] { Calls.push_back("lambda"); });
    Bus.Subscribe<MoveSignal>(a, &Listener::OnMove);

    EXPECT_TRUE(Bus.Unsubscribe<Upgrade>(a, &Listener::ApplyUpgrade));
    EXPECT_FALSE(Bus.Unsubscribe<Upgrade>(a, &Listener::ApplyUpgrade));
    EXPECT_TRUE(Bus.Unsubscribe(handle));
    EXPECT_FALSE(Bus.Unsubscribe(handle));
    // A default handle stands for no subscription, so removing it is answered with false and not
    // with an error.
    EXPECT_FALSE(Bus.Unsubscribe(di::SignalHandle{}));
    Bus.Fire(Upgrade{1, 1});
    Bus.Fire<MoveSignal>();
    EXPECT_EQ(Calls, (std::vector<std::string>{"b upgrade 1", "a move"}))
        << "a's other subscription must stay";
}

class DerivedListener : public Listener {
public:
    using Listener::Listener;
};

TEST_F(SignalBusTest, IdentityIsTheSameObjectSeenThroughABase) {
    DerivedListener derived(Calls, "d");
    Bus.Subscribe<Upgrade>(derived, &DerivedListener::ApplyUpgrade);
    Listener& asBase = derived;
    // ApplyUpgrade is inherited, so both spellings of the member pointer name the same method.
    // What differs is the type through which the object is seen, and that must not count.
    EXPECT_TRUE(Bus.Unsubscribe<Upgrade>(asBase, &Listener::ApplyUpgrade));
}

TEST_F(SignalBusTest, UnsubscribingDuringAFireSkipsTheRemovedHandlerAndNewOnesWaitForTheNextFire) {
    di::SignalHandle second;
    di::SignalHandle self;
    // The handles are captured by reference because they get their values only after Subscribe has
    // returned. The handler goes on using its captures after it has removed itself, so the bus
    // must keep it alive until it returns.
    self = Bus.Subscribe<QuestProgress>([&] {
        Calls.push_back("first");
        Bus.Unsubscribe(self);   // itself
        Bus.Unsubscribe(second); // a later one, not called any more
        Bus.Subscribe<QuestProgress>([&] { Calls.push_back("added"); });
    });
    second = Bus.Subscribe<QuestProgress>([&] { Calls.push_back("second"); });
    Bus.Subscribe<QuestProgress>([&] { Calls.push_back("third"); });
    Bus.Fire<QuestProgress>();
    EXPECT_EQ(Calls, (std::vector<std::string>{"first", "third"}));
    Calls.clear();
    Bus.Fire<QuestProgress>();
    // "added" appears once, since the handler that subscribes it ran only once, and it comes after
    // "third" because it subscribed later.
    EXPECT_EQ(Calls, (std::vector<std::string>{"third", "added"}));
}

TEST_F(SignalBusTest, AHandlerMayFireAnotherSignalAndTheSameOne) {
    Bus.Subscribe<Upgrade>([&](const Upgrade& u) {
        Calls.push_back("upgrade");
        Bus.Fire(QuestProgress{static_cast<int>(u.Value)});
    });
    Bus.Subscribe<QuestProgress>([&](const QuestProgress& q) {
        Calls.push_back("quest " + std::to_string(q.Value));
        // Ends the recursion: 2 fires 1, and 1 fires nothing more. The nested fires run to their
        // end before the outer one goes on, so "upgrade after" comes last.
        if (q.Value > 1) {
            Bus.Fire(QuestProgress{q.Value - 1});
        }
    });
    Bus.Subscribe<Upgrade>([&] { Calls.push_back("upgrade after"); });
    Bus.Fire(Upgrade{2, 0});
    EXPECT_EQ(Calls, (std::vector<std::string>{"upgrade", "quest 2", "quest 1", "upgrade after"}));
}

struct MisuseCase {
    // Becomes the last part of the test's name, so it has to be unique and made of letters, digits
    // or underscores.
    const char* Name;
    std::function<void(di::SignalBus&)> Act;
    const char* Expected;
};

class SignalBusMisuse : public testing::TestWithParam<MisuseCase> {};

TEST_P(SignalBusMisuse, IsAClearError) {
    di::SignalBus bus;
    // Only this type is declared here, so MoveSignal counts as undeclared in the cases below,
    // unlike in the fixture above.
    bus.DeclareSignal<Upgrade>();
    try {
        GetParam().Act(bus);
        FAIL() << "no error";
    } catch (const di::SignalError& error) {
        // The expected text need only be part of the message, so a case can leave out the end.
        EXPECT_NE(std::string(error.what()).find(GetParam().Expected), std::string::npos) << error.what();
    }
}

// Has to stand before the listener, which keeps a reference to it: globals of one source file are
// initialised in the order of their definitions.
std::vector<std::string> g_sink;
Listener g_listener(g_sink, "l");

INSTANTIATE_TEST_SUITE_P(
    SignalBus, SignalBusMisuse,
    testing::Values(
        MisuseCase{"FireUndeclared", [](di::SignalBus& b) { b.Fire<Undeclared>(); },
                   "Cannot fire signal (anonymous namespace)::Undeclared: it is not declared"},
        MisuseCase{"SubscribeUndeclared", [](di::SignalBus& b) { b.Subscribe<Undeclared>([] {}); },
                   "Cannot subscribe to signal (anonymous namespace)::Undeclared: it is not declared"},
        MisuseCase{"SubscribeMemberUndeclared",
                   [](di::SignalBus& b) { b.Subscribe<MoveSignal>(g_listener, &Listener::OnMove); },
                   "Cannot subscribe to signal (anonymous namespace)::MoveSignal"},
        MisuseCase{"UnsubscribeUndeclared",
                   [](di::SignalBus& b) { b.Unsubscribe<MoveSignal>(g_listener, &Listener::OnMove); },
                   "Cannot unsubscribe from signal (anonymous namespace)::MoveSignal"},
        MisuseCase{"DeclareTwice", [](di::SignalBus& b) { b.DeclareSignal<Upgrade>(); }, "already declared"},
        MisuseCase{"SameHandlerTwice",
                   [](di::SignalBus& b) {
                       b.Subscribe<Upgrade>(g_listener, &Listener::ApplyUpgrade);
                       // The first subscription must succeed; this repeat of the same object and
                       // method is the one that throws.
                       b.Subscribe<Upgrade>(g_listener, &Listener::ApplyUpgrade);
                   },
                   "already subscribed"}),
    [](const testing::TestParamInfo<MisuseCase>& p) { return p.param.Name; });

} // namespace
