#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scenefile/FieldVisitor.h"

// A waypoint of the road graph. Its position is its object's world position; its neighbour list
// names the waypoints one step away. An edge listed by only one of its ends is one-way.
class GraphNode : public engine::Component {
public:
    // The list itself, not a copy.
    const std::vector<engine::Ref<GraphNode>>& Neighbors() const { return _neighbors; }
    // The authored list, as the scene lays it out (one-way edges included).
    void SetNeighbors(std::vector<engine::Ref<GraphNode>> neighbors) { _neighbors = std::move(neighbors); }

    // Authoring: links both ways, once each; null and this node itself are ignored.
    void AddNeighbor(const engine::Ref<GraphNode>& neighbor);
    // Authoring: unlinks both ways.
    void RemoveNeighbor(const engine::Ref<GraphNode>& neighbor);
    // Authoring: a new waypoint at this one's position, next to it under the same parent, linked to it.
    void CreateNeighbor();

    void VisitFields(engine::scenefile::FieldVisitor& visitor) { visitor.Field("_neighbors", _neighbors); }

private:
    std::vector<engine::Ref<GraphNode>> _neighbors;
};
