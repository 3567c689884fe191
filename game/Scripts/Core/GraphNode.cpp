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

void GraphNode::AddNeighbor(const engine::Ref<GraphNode>& neighbor) {
    GraphNode* other = neighbor.getOrNull();
    if (other == nullptr || other == this) {
        return;
    }
    if (!Contains(_neighbors, other)) {
        _neighbors.emplace_back(other);
    }
    if (!Contains(other->_neighbors, this)) {
        other->_neighbors.emplace_back(this);
    }
}

void GraphNode::RemoveNeighbor(const engine::Ref<GraphNode>& neighbor) {
    GraphNode* other = neighbor.getOrNull();
    if (other == nullptr) {
        return;
    }
    Erase(_neighbors, other);
    Erase(other->_neighbors, this);
}

void GraphNode::CreateNeighbor() {
    engine::Transform* parent = transform().Parent();
    if (parent == nullptr) {
        engine::Log::Warning(engine::Log::Format(
            "GraphNode: {0} has no parent; the new point is made at the root.", gameObject().Name()));
    }
    const int number = parent != nullptr ? parent->ChildCount() : 0;
    engine::GameObject& point = engine::GameObject::Create(engine::Log::Format("Point {0}", number));
    point.transform().SetPosition(transform().Position());
    point.transform().SetParent(parent, true);
    GraphNode& node = point.AddComponent<GraphNode>();
    AddNeighbor(&node);
}
