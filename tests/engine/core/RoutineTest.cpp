/*
 * Checks when the steps of coroutine routines run, what ends them early and how their errors are
 * reported. Runner's routines append to Steps as they pass each point, and the tests compare that
 * list after a chosen number of frames. StartRoutine runs a routine up to its first suspension
 * straight away; from then on the frame loop resumes it. A frame here advances time by 0.1 s,
 * which the timed waits count on.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class Runner : public Component {
public:
    std::vector<std::string> Steps;

    Routine Scaled(float seconds) {
        Steps.push_back("begin");
        co_await WaitForSeconds(seconds);
        Steps.push_back("scaled done");
    }
    Routine Realtime(float seconds) {
        co_await WaitForSecondsRealtime(seconds);
        Steps.push_back("realtime done");
    }
    Routine Child() {
        Steps.push_back("child 1");
        // Yielding nullptr suspends until the next frame.
        co_yield nullptr;
        Steps.push_back("child 2");
    }
    Routine Parent() {
        Steps.push_back("parent 1");
        // The child starts at once and runs to its own first suspension; the parent goes on in the
        // same frame in which the child ends.
        co_await Child();
        Steps.push_back("parent 2");
        co_await WaitForNextFrame();
        Steps.push_back("parent 3");
    }
    Routine AwaitOther(RoutineHandle other) {
        co_await other;
        Steps.push_back("other ended");
    }
    Routine Counter() {
        // Has no end of its own, so a routine that stops ticking was stopped from outside.
        for (int i = 0;; ++i) {
            Steps.push_back("tick " + std::to_string(i));
            co_yield nullptr;
        }
    }
    Routine Failing() {
        // Suspends first so that the exception is thrown while the frame loop resumes the routine,
        // not inside StartRoutine.
        co_yield nullptr;
        throw std::runtime_error("routine failed");
    }
    // Takes a pointer because the handle does not exist until StartRoutine returns. The first
    // yield gives the caller time to store it before it is read.
    Routine StopsItself(RoutineHandle* self) {
        co_yield nullptr;
        // The stop does not cut the running step short: the code continues to the next suspension
        // and is not resumed from there.
        StopRoutine(*self);
        Steps.push_back("after self stop");
        co_yield nullptr;
        Steps.push_back("never");
    }
};

} // namespace

TEST_F(EngineTest, RoutineFirstStepRunsAtOnceAndNestedRoutineResumesParent) {
    auto& runner = GameObject::Create("R").AddComponent<Runner>();
    RoutineHandle handle = runner.StartRoutine(runner.Parent());
    EXPECT_EQ(runner.Steps, (std::vector<std::string>{"parent 1", "child 1"}));
    EXPECT_TRUE(handle.IsRunning());
    Frames(1);
    EXPECT_EQ(runner.Steps, (std::vector<std::string>{"parent 1", "child 1", "child 2", "parent 2"}));
    Frames(1);
    EXPECT_EQ(runner.Steps.back(), "parent 3");
    EXPECT_FALSE(handle.IsRunning());

    // Awaiting a routine started on its own: resumes in the first pass that finds it ended.
    runner.Steps.clear();
    RoutineHandle child = runner.StartRoutine(runner.Child());
    // The child was started earlier, so it ends earlier in the same frame pass and the waiting
    // routine sees that without losing a frame.
    runner.StartRoutine(runner.AwaitOther(child));
    EXPECT_EQ(runner.Steps, (std::vector<std::string>{"child 1"}));
    Frames(1);
    EXPECT_EQ(runner.Steps, (std::vector<std::string>{"child 1", "child 2", "other ended"}));
}

TEST_F(EngineTest, ScaledWaitNeverEndsWhileTimeScaleIsZeroButRealtimeDoes) {
    auto& runner = GameObject::Create("R").AddComponent<Runner>();
    runner.StartRoutine(runner.Scaled(0.25f));
    runner.StartRoutine(runner.Realtime(0.25f));
    Time::SetTimeScale(0.0f);
    // Ten frames are 1 s of real time, enough for the 0.25 s realtime wait, but they add nothing
    // to the scaled one.
    Frames(10);
    EXPECT_EQ(runner.Steps, (std::vector<std::string>{"begin", "realtime done"}));
    Time::SetTimeScale(1.0f);
    Frames(2); // 0.2 s of scaled time: not yet
    EXPECT_EQ(runner.Steps.size(), 2u);
    Frames(1); // 0.3 s
    EXPECT_EQ(runner.Steps.back(), "scaled done");
}

TEST_F(EngineTest, RoutinesEndOnStopSwitchOffAndDestroy) {
    // One way of ending a routine. The lambdas capture nothing, so they convert to plain function
    // pointers.
    struct Case {
        const char* name;
        void (*end)(Runner&, RoutineHandle&);
    };
    const Case cases[] = {
        {"stop by handle",
         [](Runner& r, RoutineHandle& h) {
             r.StopRoutine(h);
         }},
        {"switch off",
         [](Runner& r, RoutineHandle&) {
             r.gameObject().SetActive(false);
         }},
        {"parent switched off",
         [](Runner& r, RoutineHandle&) {
             r.transform().Parent()->gameObject().SetActive(false);
         }},
        {"destroy component",
         [](Runner& r, RoutineHandle&) {
             Destroy(r);
         }},
        {"destroy object",
         [](Runner& r, RoutineHandle&) {
             Destroy(r.gameObject());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& parent = GameObject::Create("P");
        auto& object = GameObject::Create("R");
        object.transform().SetParent(&parent.transform());
        auto& runner = object.AddComponent<Runner>();
        // Becomes false once the runner is destroyed, so Steps is read later on only in the cases
        // where the runner still exists.
        Ref<Runner> alive = &runner;
        RoutineHandle handle = runner.StartRoutine(runner.Counter());
        Frames(1);
        c.end(runner, handle);
        // Read before the next frame, while a runner marked for destruction is still there. The
        // count is 2: "tick 0" at the start and "tick 1" from one frame.
        size_t seen = runner.Steps.size();
        EXPECT_EQ(seen, 2u);
        Frames(3);
        EXPECT_FALSE(handle.IsRunning());
        if (alive) {
            EXPECT_EQ(runner.Steps.size(), seen);
            // Switching back on does not bring a stopped routine back.
            object.SetActive(true);
            // Either object may be the one that was switched off, so both are switched on.
            parent.SetActive(true);
            Frames(1);
            EXPECT_EQ(runner.Steps.size(), seen);
        }
        // Takes the child object and its runner along, so the next case begins without them.
        Destroy(parent);
        Frames(1);
    }
    EXPECT_EQ(detail::RoutineScheduler::Count(), 0u);
}

TEST_F(EngineTest, RoutineErrorsAreLoggedAndSelfStopIsSafe) {
    ScopedLogCapture log;
    auto& runner = GameObject::Create("R").AddComponent<Runner>();
    RoutineHandle failing = runner.StartRoutine(runner.Failing());
    RoutineHandle self;
    self = runner.StartRoutine(runner.StopsItself(&self));
    Frames(3);
    EXPECT_TRUE(log->Contains(LogLevel::Exception, "routine failed"));
    EXPECT_FALSE(failing.IsRunning());
    EXPECT_FALSE(self.IsRunning());
    EXPECT_EQ(runner.Steps, (std::vector<std::string>{"after self stop"}));

    auto& off = GameObject::Create("Off");
    auto& idle = off.AddComponent<Runner>();
    off.SetActive(false);
    EXPECT_FALSE(idle.StartRoutine(idle.Counter()).IsRunning());
    // Even the first step, which normally runs inside StartRoutine, is held back on an inactive
    // object.
    EXPECT_TRUE(idle.Steps.empty());
    EXPECT_TRUE(log->Contains(LogLevel::Error, "inactive"));
}
