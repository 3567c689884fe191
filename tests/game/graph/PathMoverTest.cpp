/*
 * Walks a mover along small node graphs at a fixed 0.1 s frame and checks its position, its drawn
 * route and the outcome of its walk. A test places nodes, then the graph manager, then a mover
 * wired to both, and starts the walk, which takes its first step inside the starting call. Later
 * steps happen only as the test runs frames, so expected positions follow from speed times frames.
 * The frame loop is shared by the tests and is reset before and after each one.
 */
#include "game/Scripts/Core/PathMover.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/async/Task.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace {

using engine::Vector3;
using engine::async::TaskStatus;

// At the speed of 1 unit/s that Mover sets, one frame covers 0.1 unit. A walk on open road has
// therefore moved (n + 1) * 0.1 after n frames, the extra step being the one inside the call.
constexpr double Frame = 0.1;

class PathMoverTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FrameLoop::Reset();
        engine::FrameLoop::RunFrame(Frame); // the walk's first step reads this frame's delta
    }
    void TearDown() override { engine::FrameLoop::Reset(); }

    GraphNode& Node(Vector3 position) {
        engine::GameObject& object = engine::GameObject::Create("Node");
        object.transform().SetPosition(position);
        return object.AddComponent<GraphNode>();
    }
    // A road through the given points, both ways.
    std::vector<GraphNode*> Road(const std::vector<Vector3>& points) {
        // Each point is joined to the one before it, so the order of the points is the order of
        // the road. A single point gives a lone node without neighbours.
        std::vector<GraphNode*> nodes;
        for (const auto& point : points) {
            nodes.push_back(&Node(point));
            if (nodes.size() > 1) {
                nodes[nodes.size() - 2]->AddNeighbor(nodes.back());
            }
        }
        return nodes;
    }
    // The manager is handed no nodes here and has to find them itself. The tests create their
    // nodes before they call this.
    GraphManager& Graph() { return engine::GameObject::Create("Graph").AddComponent<GraphManager>(); }
    // A null graph leaves Construct uncalled and withLine = false leaves the route line unset. The
    // failure test uses these to get a mover that lacks exactly one reference.
    PathMover& Mover(Vector3 position, GraphManager* graph, bool withLine = true) {
        engine::GameObject& object = engine::GameObject::Create("Truck");
        object.SetActive(false); // wakes once wired, as in a loaded scene
        object.transform().SetPosition(position);
        PathMover& mover = object.AddComponent<PathMover>();
        if (withLine) {
            line = &engine::GameObject::Create("Route").AddComponent<engine::LineRenderer>();
            // Starts switched off, so that a line found enabled later proves the mover switched it
            // on.
            line->SetEnabled(false);
            mover.SetRouteLine(line);
        }
        if (graph != nullptr) {
            mover.Construct(*graph);
        }
        mover.SetMoveSpeed(1.0f);
        object.SetActive(true);
        return mover;
    }
    engine::Transform& Target(Vector3 position) {
        engine::GameObject& object = engine::GameObject::Create("Target");
        object.transform().SetPosition(position);
        return object.transform();
    }
    // The line of the latest Mover call that asked for one. A call without a line leaves the
    // earlier pointer in place.
    engine::LineRenderer* line = nullptr;

    static void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine::FrameLoop::RunFrame(Frame);
        }
    }
    // Positions are sums of float steps, so they are compared within 1e-5 and not for equality.
    static void ExpectAt(const PathMover& mover, Vector3 expected) {
        const Vector3 at = mover.transform().Position();
        EXPECT_NEAR(at.x, expected.x, 1e-5f);
        EXPECT_NEAR(at.y, expected.y, 1e-5f);
        EXPECT_NEAR(at.z, expected.z, 1e-5f);
    }
};

TEST_F(PathMoverTest, WaypointsWithinReachArePassedInTheSameCall) {
    Road({{0, 0, 0}, {0.03f, 0, 0}, {0.045f, 0, 0}});
    PathMover& mover = Mover({0, 0, 0}, &Graph());
    // The target is no node itself: the walk ends at the road's last node, 0.045 from the mover.
    // Distances are taken from where the mover stands, and as it never moves, all three nodes
    // count as reached without a frame passing.
    auto walk = mover.StartMovementAsync(&Target({0.05f, 0, 0}), {});
    ASSERT_TRUE(walk.IsCompleted());
    EXPECT_EQ(walk.Result(), PathMoveResult::Arrived);
    ExpectAt(mover, {0, 0, 0});
    EXPECT_TRUE(line->Positions().empty());
}

TEST_F(PathMoverTest, StepsReadTheSpeedEachFrameAndStopExactlyOnWaypoints) {
    Road({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}});
    PathMover& mover = Mover({0, 0, 0}, &Graph());
    // The target lies one unit past the end of the road, and the walk is still expected to end on
    // the last node, (1, 0, 1).
    auto walk = mover.StartMovementAsync(&Target({1, 0, 2}), {});

    ExpectAt(mover, {0.1f, 0, 0}); // first step inside the call: 1 unit/s for 0.1 s
    const std::vector<Vector3> points = line->Positions();
    ASSERT_EQ(points.size(), 3u); // the mover, then the waypoints ahead
    EXPECT_EQ(points[0], mover.transform().Position());
    EXPECT_EQ(points[1], Vector3(1, 0, 0));
    EXPECT_EQ(points[2], Vector3(1, 0, 1));
    EXPECT_TRUE(line->Enabled()); // switched on when the mover woke
    EXPECT_FLOAT_EQ(line->StartWidth(), 0.2f);
    EXPECT_FLOAT_EQ(line->EndWidth(), 0.2f);
    EXPECT_EQ(line->Material().Color(), engine::Colors::Cyan);
    EXPECT_NEAR(mover.transform().Forward().x, 1.0f, 1e-5f); // faces its way

    // The multiplier is added to one: 1 * (1 + 1) = 2 units/s, so the next frame goes from 0.1 to
    // 0.3.
    mover.SetSpeedMultiplier(1.0f); // 2 units/s from the next step on
    Frames(1);
    ExpectAt(mover, {0.3f, 0, 0});
    // 4 * (1 + 1) = 8 units/s is 0.8 in a frame, with 0.7 left to the waypoint. The surplus 0.1 is
    // dropped and not carried round the corner.
    mover.SetMoveSpeed(4.0f); // 8 units/s: would overshoot, lands on the waypoint instead
    Frames(1);
    ExpectAt(mover, {1, 0, 0});
    EXPECT_FALSE(walk.IsCompleted());
    Frames(1); // the next waypoint is approached from the following frame on
    ExpectAt(mover, {1, 0, 0.8f});
    // The waypoint already passed has left the line, which now holds the mover and the final
    // waypoint.
    EXPECT_EQ(line->PositionCount(), 2);
    Frames(1);
    ExpectAt(mover, {1, 0, 1});
    EXPECT_FALSE(walk.IsCompleted()); // every step ends with a frame wait, the last one too
    Frames(1);
    ASSERT_TRUE(walk.IsCompleted());
    EXPECT_EQ(walk.Result(), PathMoveResult::Arrived);
    EXPECT_EQ(line->PositionCount(), 0);
}

TEST_F(PathMoverTest, APausedGameOrAZeroSpeedHoldsTheMover) {
    Road({{0, 0, 0}, {10, 0, 0}});
    PathMover& mover = Mover({0, 0, 0}, &Graph());
    engine::Time::SetTimeScale(0.0f);
    // The walk's first step uses the delta of the frame already run. Without this frame at time
    // scale 0 that delta would still be 0.1 and the mover would step inside the call.
    Frames(1);
    auto walk = mover.StartMovementAsync(&Target({10, 0, 0}), {});
    Frames(3);
    ExpectAt(mover, {0, 0, 0});
    engine::Time::SetTimeScale(1.0f);
    mover.SetMoveSpeed(0.0f);
    Frames(3);
    ExpectAt(mover, {0, 0, 0});
    EXPECT_FALSE(walk.IsCompleted());
    mover.SetMoveSpeed(1.0f);
    // The walk stayed pending through six idle frames and picks up with an ordinary step, without
    // making up for the time it stood.
    Frames(1);
    ExpectAt(mover, {0.1f, 0, 0});
}

TEST_F(PathMoverTest, FailuresAreReportedNotTakenForArrival) {
    engine::ScopedLogCapture log;
    GraphNode& a = Node({0, 0, 0});
    GraphNode& b = Node({5, 0, 0});
    // The mover stands at a and the target at b, so the search has to go from a to b, and a lists
    // no neighbour.
    b.SetNeighbors({&a}); // one-way: b -> a only
    GraphManager& graph = Graph();

    PathMover& unwired = Mover({0, 0, 0}, nullptr);
    auto noGraph = unwired.StartMovementAsync(&Target({5, 0, 0}), {});
    ASSERT_TRUE(noGraph.IsCompleted());
    EXPECT_EQ(noGraph.Result(), PathMoveResult::MissingReferences);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error,
                              "PathMover: Не заданы ссылки на GraphManager, target или LineRenderer!"));

    PathMover& lineless = Mover({0, 0, 0}, &graph, false);
    EXPECT_EQ(lineless.StartMovementAsync(&Target({5, 0, 0}), {}).Result(), PathMoveResult::MissingReferences);
    PathMover& mover = Mover({0, 0, 0}, &graph);
    auto noTarget = mover.StartMovementAsync(nullptr, {});
    EXPECT_EQ(noTarget.Result(), PathMoveResult::MissingReferences);
    // One error for each refused walk: no graph, no line, no target.
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 3);

    log->Clear();
    // With all references present the walk gets as far as the search. An unreachable target is
    // logged as a warning, not as an error.
    auto noPath = mover.StartMovementAsync(&Target({5, 0, 0}), {});
    ASSERT_TRUE(noPath.IsCompleted());
    EXPECT_EQ(noPath.Result(), PathMoveResult::NoPath);
    EXPECT_EQ(log->Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "PathMover: Путь до цели не найден."));
    ExpectAt(mover, {0, 0, 0});
}

TEST_F(PathMoverTest, CancellingStopsTheMoverWhereItStands) {
    Road({{0, 0, 0}, {10, 0, 0}});
    PathMover& mover = Mover({0, 0, 0}, &Graph());
    engine::CancellationTokenSource cancel;
    auto walk = mover.StartMovementAsync(&Target({10, 0, 0}), cancel.Token());
    Frames(2);
    cancel.Cancel();
    Frames(2);
    ASSERT_TRUE(walk.IsCompleted());
    EXPECT_EQ(walk.Status(), TaskStatus::Canceled);
    // One step in the call and two frames make 0.3. The two frames run after Cancel add nothing.
    ExpectAt(mover, {0.3f, 0, 0});
    EXPECT_EQ(line->PositionCount(), 2); // the last drawing stays
}

TEST_F(PathMoverTest, DestroyingTheMoverEndsItsWalk) {
    Road({{0, 0, 0}, {10, 0, 0}});
    PathMover& mover = Mover({0, 0, 0}, &Graph());
    // Ten units at 0.1 a frame need about a hundred frames, so the walk is surely under way when
    // its mover is destroyed.
    auto walk = mover.StartMovementAsync(&Target({10, 0, 0}), {});
    Frames(1);
    engine::Destroy(mover.gameObject());
    Frames(3); // removed at the end of the frame; the walk must not resume on it
    ASSERT_TRUE(walk.IsCompleted());
    EXPECT_EQ(walk.Status(), TaskStatus::Canceled);
}

} // namespace
