#pragma once

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/scenefile/FieldVisitor.h"
#include "game/Scripts/Core/GraphNode.h"
#include "game/Scripts/Core/PathSearch.h"

// The scene's road graph: the waypoint nearest a position, and the shortest waypoint path (A*).
class GraphManager : public engine::Component {
public:
    // The waypoint of the node list nearest `position` (the first of equally near ones), or an
    // empty reference when the list holds no live node.
    engine::Ref<GraphNode> GetNearestNode(engine::Vector3 position) const;

    // The path from start to goal, both included, in driving order; nothing when either end is
    // missing or destroyed, or the goal cannot be reached.
    std::optional<std::vector<engine::Ref<GraphNode>>> FindPath(const engine::Ref<GraphNode>& start,
                                                                const engine::Ref<GraphNode>& goal) const;

    // The waypoints the nearest-node query considers. Left empty, it is filled with every active
    // waypoint of the scene when the manager wakes.
    const std::vector<engine::Ref<GraphNode>>& Nodes() const { return _nodes; }
    void SetNodes(std::vector<engine::Ref<GraphNode>> nodes) { _nodes = std::move(nodes); }
    void VisitFields(engine::scenefile::FieldVisitor& visitor) { visitor.Field("_nodes", _nodes); }

protected:
    void Awake() override;

private:
    std::vector<engine::Ref<GraphNode>> _nodes;
    // Scratch of the search, kept so that repeated searches do not allocate.
    mutable IndexedPathSearch _search;
    mutable std::vector<uint32_t> _path;
};
