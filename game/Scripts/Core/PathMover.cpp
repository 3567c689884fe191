/*
 * Turns a target into a list of waypoint positions and moves the object through them in a
 * coroutine, one step and one redraw of the route line per frame. The waypoint list and the
 * current index are shared between the walk and the drawing: the walk advances the index, and the
 * drawing shows what lies from it onward. Construct has to supply the graph manager before a walk
 * can start.
 */
#include "game/Scripts/Core/PathMover.h"

#include <memory>

#include "engine/async/Awaitables.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace {
// Squared arrival distance: 0.05 units.
constexpr float ArrivalThreshold = 0.05f * 0.05f;
} // namespace

void PathMover::Construct(GraphManager& graphManager) {
    _graphManager = &graphManager;
}

void PathMover::VisitFields(engine::scenefile::FieldVisitor& visitor) {
    visitor.Field("_moveSpeed", _moveSpeed);
    visitor.Field("_target", _target);
    visitor.Field("_routeLine", _routeLine);
}

void PathMover::Awake() {
    if (engine::LineRenderer* line = _routeLine.getOrNull()) {
        line->SetEnabled(true);
    }
}

// Both ends of the path are looked up once, so a target that moves during the walk does not change
// the route. OnPathComplete runs only on arrival; the early returns and a cancelled wait skip it.
engine::async::Task<PathMoveResult>
PathMover::StartMovementAsync(engine::Ref<engine::Transform> target,
                              engine::CancellationToken cancellationToken) {
    if (!_graphManager.alive() || !target.alive() || !_routeLine.alive()) {
        engine::Log::Error("PathMover: Не заданы ссылки на GraphManager, target или LineRenderer!");
        co_return PathMoveResult::MissingReferences;
    }

    const GraphManager& graph = *_graphManager;
    const auto start = graph.GetNearestNode(transform().Position());
    const auto goal = graph.GetNearestNode(target->Position());
    const auto path = graph.FindPath(start, goal);
    if (!path) {
        engine::Log::Warning("PathMover: Путь до цели не найден.");
        co_return PathMoveResult::NoPath;
    }

    // Positions are copied out of the nodes, so the walk no longer depends on them after this
    // loop.
    _waypoints.clear();
    for (const auto& node : *path) {
        _waypoints.push_back(node->transform().Position());
    }
    ConfigureRouteLine();
    currentWaypointIndex = 0;
    _pathCompleted = false;

    // Destroying this object ends the walk: the frame wait fails instead of resuming on a freed mover.
    const auto walkToken =
        engine::CancellationTokenSource::CreateLinked(cancellationToken, DestroyCancellationToken());
    engine::Transform& self = transform();

    while (currentWaypointIndex < _waypoints.size()) {
        const engine::Vector3 waypoint = _waypoints[currentWaypointIndex];
        while (engine::SqrMagnitude(waypoint - self.Position()) > ArrivalThreshold) {
            const engine::Vector3 position = self.Position();
            const engine::Vector3 direction = engine::Normalize(waypoint - position);
            // A zero direction has no heading to look along, so the object keeps its rotation.
            if (engine::SqrMagnitude(direction) > 0.001f) {
                self.SetRotation(engine::LookRotation(direction, engine::Vectors::Up));
            }
            // The step stops at the waypoint instead of passing it: at speed 5 and a 0.02-second
            // frame it is 0.1 units, so with 0.07 left the mover lands exactly on it.
            self.SetPosition(engine::MoveTowards(position, waypoint, Speed() * engine::Time::DeltaTime()));
            UpdateRouteLine();
            co_await engine::async::Yield(walkToken->Token());
        }
        // There is no wait here, so the next waypoint's first step falls in the same frame.
        ++currentWaypointIndex;
    }

    // The index is now past the last waypoint, so this clears the line.
    UpdateRouteLine();
    _pathCompleted = true;
    OnPathComplete();
    co_return PathMoveResult::Arrived;
}

// Dereferences the line unchecked, so it must run after the walk's reference check and before its
// first wait.
void PathMover::ConfigureRouteLine() {
    engine::LineRenderer& line = *_routeLine;
    line.SetStartWidth(0.2f);
    line.SetEndWidth(0.2f);
    line.Material().SetColor(engine::Colors::Cyan);
}

void PathMover::UpdateRouteLine() {
    engine::LineRenderer* line = _routeLine.getOrNull();
    if (line == nullptr) {
        return; // the line went away mid-walk: the walk goes on undrawn
    }
    // With four waypoints and index 2, the line gets three points: the mover's position, then
    // waypoints 2 and 3.
    _routePoints.clear();
    if (currentWaypointIndex < _waypoints.size()) {
        _routePoints.push_back(transform().Position());
        _routePoints.insert(_routePoints.end(),
                            _waypoints.begin() + static_cast<std::ptrdiff_t>(currentWaypointIndex),
                            _waypoints.end());
    }
    line->SetPositions(_routePoints);
}
