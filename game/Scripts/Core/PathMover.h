#pragma once

#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Cancellation.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector.h"
#include "engine/render/LineRenderer.h"
#include "engine/scenefile/FieldVisitor.h"
#include "game/Scripts/Core/GraphManager.h"

// How a walk ended (a cancelled walk ends with OperationCanceledException instead).
enum class PathMoveResult {
    Arrived,           // on the waypoint nearest the target
    NoPath,            // no waypoint path leads there; the mover did not move
    MissingReferences, // no graph manager, target or route line; the mover did not move
};

// Drives its object along the shortest waypoint path towards a target, one step per frame, and
// draws the route still ahead with its line renderer.
class PathMover : public engine::Component {
public:
    // Base speed in world units per second of scaled time.
    float MoveSpeed() const { return _moveSpeed; }
    void SetMoveSpeed(float speed) { _moveSpeed = speed; }
    // Speed-up on top of the base speed: the mover drives at MoveSpeed * (SpeedMultiplier + 1).
    float SpeedMultiplier() const { return _speedMultiplier; }
    void SetSpeedMultiplier(float multiplier) { _speedMultiplier = multiplier; }

    void Construct(GraphManager& graphManager);

    // Walks to the waypoint nearest `target`; runs up to its first frame wait before returning.
    // Ends with OperationCanceledException when the token is cancelled or this mover's object is
    // destroyed; the mover then stays where it stands.
    engine::async::Task<PathMoveResult> StartMovementAsync(engine::Ref<engine::Transform> target,
                                                           engine::CancellationToken cancellationToken);

    // Authored: the line that shows the route (the mover's position, then the waypoints ahead).
    void SetRouteLine(engine::Ref<engine::LineRenderer> routeLine) { _routeLine = std::move(routeLine); }
    void VisitFields(engine::scenefile::FieldVisitor& visitor);

protected:
    void Awake() override;
    virtual void OnPathComplete() {}

private:
    float Speed() const { return _moveSpeed * (_speedMultiplier + 1.0f); }
    void ConfigureRouteLine();
    void UpdateRouteLine();

    float _moveSpeed = 5.0f;
    engine::Ref<engine::Transform> _target;
    engine::Ref<engine::LineRenderer> _routeLine;
    engine::Ref<GraphManager> _graphManager;
    std::vector<engine::Vector3> _waypoints;
    size_t currentWaypointIndex = 0;
    bool _pathCompleted = false;
    float _speedMultiplier = 0.0f;
    // Reused for each redraw, so a step allocates nothing.
    std::vector<engine::Vector3> _routePoints;
};
