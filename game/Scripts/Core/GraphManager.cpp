#include "game/Scripts/Core/GraphManager.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/Scripts/Core/PathSearch.h"

namespace {
using NodeSearch = PathSearch<uint32_t>;
}

void GraphManager::Awake() {
    if (!_nodes.empty()) {
        return;
    }
    for (GraphNode* node : engine::FindObjectsOfType<GraphNode>()) {
        _nodes.emplace_back(node);
    }
}

engine::Ref<GraphNode> GraphManager::GetNearestNode(engine::Vector3 position) const {
    engine::Ref<GraphNode> best;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const auto& entry : _nodes) {
        const GraphNode* node = entry.getOrNull();
        if (node == nullptr) {
            continue; // destroyed since the list was made
        }
        const float distance = NodeSearch::Distance(node->transform().Position(), position);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = entry;
        }
    }
    return best;
}

std::optional<std::vector<engine::Ref<GraphNode>>>
GraphManager::FindPath(const engine::Ref<GraphNode>& start, const engine::Ref<GraphNode>& goal) const {
    GraphNode* from = start.getOrNull();
    GraphNode* to = goal.getOrNull();
    if (from == nullptr || to == nullptr) {
        return std::nullopt;
    }
    const uint32_t first = from->Index();
    const uint32_t last = to->Index();
    const GraphNode::Edges& graph = GraphNode::Graph(); // after the ends hold their indices
    const std::vector<engine::Vector3>& positions = GraphNode::Positions(); // after every index is taken
    const bool found = _search.FindPath(
        first, last, [&positions](uint32_t node) { return positions[node]; },
        [&graph](uint32_t node, auto&& visit) {
            const uint32_t end = graph.Offsets[node + 1];
            for (uint32_t k = graph.Offsets[node]; k < end; ++k) {
                visit(graph.Targets[k]);
            }
        },
        _path);
    if (!found) {
        return std::nullopt;
    }
    std::vector<engine::Ref<GraphNode>> nodes;
    nodes.reserve(_path.size());
    for (uint32_t node : _path) {
        nodes.emplace_back(GraphNode::AtIndex(node));
    }
    return nodes;
}
