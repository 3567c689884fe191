#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/scenefile/FieldVisitor.h"

// A waypoint of the road graph. Its position is its object's world position; its neighbour list
// names the waypoints one step away. An edge listed by only one of its ends is one-way.
//
// For the path search every waypoint has a dense index (taken when it wakes, or when the graph is
// first read without it; given back when it is destroyed), and the whole graph is kept as flat
// arrays of indices, rebuilt from the neighbour lists at the first read after any list changed or
// any waypoint came or went.
class GraphNode : public engine::Component {
public:
    static constexpr uint32_t NoIndex = UINT32_MAX;

    GraphNode() = default;
    // A copy has the same neighbours and an index of its own.
    GraphNode(const GraphNode& other);
    ~GraphNode() override;

    // The list itself, not a copy.
    const std::vector<engine::Ref<GraphNode>>& Neighbors() const { return _neighbors; }
    // The authored list, as the scene lays it out (one-way edges included).
    void SetNeighbors(std::vector<engine::Ref<GraphNode>> neighbors);

    // Authoring: links both ways, once each; null and this node itself are ignored.
    void AddNeighbor(const engine::Ref<GraphNode>& neighbor);
    // Authoring: unlinks both ways.
    void RemoveNeighbor(const engine::Ref<GraphNode>& neighbor);
    // Authoring: a new waypoint at this one's position, next to it under the same parent, linked to it.
    void CreateNeighbor();

    void VisitFields(engine::scenefile::FieldVisitor& visitor) {
        visitor.Field("_neighbors", _neighbors);
        Changed();
    }

    // Every waypoint's live neighbours as indices, in list order (duplicates kept): those of index i
    // are Targets[Offsets[i]] up to Targets[Offsets[i + 1]].
    struct Edges {
        std::vector<uint32_t> Offsets;
        std::vector<uint32_t> Targets;
    };

    // The dense index, taking one first when it has none.
    uint32_t Index() { return _index != NoIndex ? _index : TakeIndex(); }
    // One more than the highest index in use or free.
    static uint32_t IndexCount() { return static_cast<uint32_t>(Table().Nodes.size()); }
    // The waypoint holding an index, or nullptr when the index is free.
    static GraphNode* AtIndex(uint32_t index) {
        const IndexTable& table = Table();
        return index < table.Nodes.size() ? table.Nodes[index] : nullptr;
    }
    // The world position of every waypoint by index (a free index has the origin), read again
    // after any waypoint, or a parent of one, moved or came or went.
    static const std::vector<engine::Vector3>& Positions() {
        IndexTable& table = Table();
        if (table.PositionsBuilt != table.Version ||
            table.PositionsWorld != engine::Transform::WatchedWorldVersion()) {
            ReadPositions();
        }
        return table.Positions;
    }
    // The graph as it stands; good until a list changes or a waypoint comes or goes.
    static const Edges& Graph() {
        IndexTable& table = Table();
        if (table.Built != table.Version) {
            Rebuild();
        }
        return table.Graph;
    }

protected:
    void Awake() override;

private:
    // The waypoints by index, and the graph built from their lists at Built (of Version).
    struct IndexTable {
        std::vector<GraphNode*> Nodes;
        std::vector<const engine::Transform*> Transforms;
        std::vector<uint32_t> Free;
        Edges Graph;
        uint64_t Version = 1;
        uint64_t Built = 0;
        // The waypoints' world positions, copied at PositionsBuilt (of Version) and PositionsWorld
        // (of the transforms' watched version), so a search does not visit the scattered transforms.
        std::vector<engine::Vector3> Positions;
        uint64_t PositionsBuilt = 0;
        uint64_t PositionsWorld = 0;
    };
    static IndexTable& Table() {
        static auto* table = new IndexTable(); // never destroyed: waypoints may outlive static teardown
        return *table;
    }
    static void Changed() { ++Table().Version; }
    static void Rebuild();
    static void ReadPositions();
    uint32_t TakeIndex();

    std::vector<engine::Ref<GraphNode>> _neighbors;
    uint32_t _index = NoIndex;
};
