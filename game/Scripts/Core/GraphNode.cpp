#include "game/Scripts/Core/GraphNode.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace {

bool Contains(const std::vector<engine::Ref<GraphNode>>& list, const GraphNode* node) {
    return std::any_of(list.begin(), list.end(),
                       [&](const auto& entry) { return entry.getOrNull() == node; });
}

void Erase(std::vector<engine::Ref<GraphNode>>& list, const GraphNode* node) {
    std::erase_if(list, [&](const auto& entry) { return entry.getOrNull() == node; });
}

} // namespace

// The index is not copied, since two waypoints holding one index would overwrite each other's
// table slot.
GraphNode::GraphNode(const GraphNode& other) : Component(other), _neighbors(other._neighbors) {}

GraphNode::~GraphNode() {
    if (_index != NoIndex) {
        IndexTable& table = Table();
        // The slot is emptied rather than removed, so the other waypoints keep their indices.
        // References to this waypoint may stay in their lists; the next rebuild skips them as
        // dead.
        table.Nodes[_index] = nullptr;
        table.Transforms[_index] = nullptr;
        table.Free.push_back(_index);
        ++table.Version;
    }
}

void GraphNode::Awake() {
    Index();
}

uint32_t GraphNode::TakeIndex() {
    IndexTable& table = Table();
    if (!table.Free.empty()) {
        // The lowest free index, so the table stays dense.
        auto lowest = std::min_element(table.Free.begin(), table.Free.end());
        _index = *lowest;
        *lowest = table.Free.back();
        table.Free.pop_back();
    } else {
        _index = static_cast<uint32_t>(table.Nodes.size());
        table.Nodes.push_back(nullptr);
        table.Transforms.push_back(nullptr);
    }
    table.Nodes[_index] = this;
    table.Transforms[_index] = &transform();
    transform().WatchWorld();
    ++table.Version;
    return _index;
}

void GraphNode::Rebuild() {
    IndexTable& table = Table();
    Edges& graph = table.Graph;
    // Reading a list may give an index to a waypoint that never woke, possibly one already passed:
    // then the graph is built again (every index it needs is taken by then).
    uint64_t version = 0;
    // Example: while row 1 is being read, a neighbour takes free index 0, whose row was already
    // written as empty. Version has moved, so another pass fills row 0; the loop ends with a pass
    // that hands out no index.
    do {
        version = table.Version;
        graph.Offsets.clear();
        graph.Targets.clear();
        // The size is read again on each step because Index can append to Nodes inside the loop. A
        // free slot still gets an offset, which keeps rows and indices aligned.
        for (size_t i = 0; i < table.Nodes.size(); ++i) {
            graph.Offsets.push_back(static_cast<uint32_t>(graph.Targets.size()));
            if (GraphNode* node = table.Nodes[i]) {
                for (const auto& neighbor : node->_neighbors) {
                    if (GraphNode* next = neighbor.getOrNull()) {
                        graph.Targets.push_back(next->Index());
                    }
                }
            }
        }
        // Closes the last row. Two waypoints linked both ways give Offsets {0, 1, 2} and Targets
        // {1, 0}.
        graph.Offsets.push_back(static_cast<uint32_t>(graph.Targets.size()));
    } while (version != table.Version);
    table.Built = version;
}

void GraphNode::ReadPositions() {
    IndexTable& table = Table();
    table.Positions.resize(table.Transforms.size());
    for (size_t i = 0; i < table.Transforms.size(); ++i) {
        const engine::Transform* transform = table.Transforms[i];
        table.Positions[i] = transform != nullptr ? transform->Position() : engine::Vector3(0.0f);
    }
    table.PositionsBuilt = table.Version;
    table.PositionsWorld = engine::Transform::WatchedWorldVersion();
}

void GraphNode::SetNeighbors(std::vector<engine::Ref<GraphNode>> neighbors) {
    _neighbors = std::move(neighbors);
    Changed();
}

void GraphNode::AddNeighbor(const engine::Ref<GraphNode>& neighbor) {
    GraphNode* other = neighbor.getOrNull();
    if (other == nullptr || other == this) {
        return;
    }
    // Each direction is tested on its own, so an existing one-way edge gains just its missing
    // half.
    if (!Contains(_neighbors, other)) {
        _neighbors.emplace_back(other);
        Changed();
    }
    if (!Contains(other->_neighbors, this)) {
        other->_neighbors.emplace_back(this);
        Changed();
    }
}

void GraphNode::RemoveNeighbor(const engine::Ref<GraphNode>& neighbor) {
    GraphNode* other = neighbor.getOrNull();
    if (other == nullptr) {
        return;
    }
    Erase(_neighbors, other);
    Erase(other->_neighbors, this);
    Changed();
}

void GraphNode::CreateNeighbor() {
    engine::Transform* parent = transform().Parent();
    if (parent == nullptr) {
        engine::Log::Warning(engine::Log::Format(
            "GraphNode: {0} has no parent; the new point is made at the root.", gameObject().Name()));
    }
    // Counted before the new point is attached: a parent with 3 children yields "Point 3".
    const int number = parent != nullptr ? parent->ChildCount() : 0;
    engine::GameObject& point = engine::GameObject::Create(engine::Log::Format("Point {0}", number));
    point.transform().SetPosition(transform().Position());
    point.transform().SetParent(parent, true);
    GraphNode& node = point.AddComponent<GraphNode>();
    AddNeighbor(&node);
}
