#include "game/Scripts/Core/GraphManager.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/Scripts/Core/PathSearch.h"

namespace {
using NodeSearch = PathSearch<GraphNode*>;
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
    auto path = NodeSearch::FindPath(
        from, to, [](GraphNode* node) { return node->transform().Position(); },
        [](GraphNode* node, auto&& visit) {
            for (const auto& neighbor : node->Neighbors()) {
                if (GraphNode* next = neighbor.getOrNull()) {
                    visit(next);
                }
            }
        });
    if (!path) {
        return std::nullopt;
    }
    std::vector<engine::Ref<GraphNode>> nodes;
    nodes.reserve(path->size());
    for (GraphNode* node : *path) {
        nodes.emplace_back(node);
    }
    return nodes;
}
