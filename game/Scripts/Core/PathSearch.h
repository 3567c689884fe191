#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <queue>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

// A* search over any waypoint graph whose nodes are cheap handles (pointers,
// indices). GraphManager runs it over its GraphNode components; the benchmark over plain indices.
//
// The open list is chosen from as a plain ordered list would be: the entry with the strictly
// smallest f-score, and among equal f-scores the one that entered the list first. A heap ordered by
// (f-score, order of entry) makes the same choice; an entry whose score has since improved is
// left in the heap and skipped when it comes up. Positions are expected to be finite.
template <class Node, class Hash = std::hash<Node>> class PathSearch {
public:
    // Euclidean distance in 32-bit floats, height included.
    static float Distance(const glm::vec3& a, const glm::vec3& b) {
        const float dx = a.x - b.x;
        const float dy = a.y - b.y;
        const float dz = a.z - b.z;
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    }

    // The shortest path from start to goal, both included, or nothing when goal is unreachable.
    // positionOf(node) -> glm::vec3; forEachNeighbor(node, visit) calls visit(neighbor) for each edge
    // leaving node, in edge order.
    template <class PositionOf, class ForEachNeighbor>
    static std::optional<std::vector<Node>> FindPath(Node start, Node goal, PositionOf&& positionOf,
                                                     ForEachNeighbor&& forEachNeighbor) {
        const glm::vec3 goalPosition = positionOf(goal);
        std::unordered_map<Node, Record, Hash> records;
        std::priority_queue<OpenEntry, std::vector<OpenEntry>, LaterFirst> open;
        uint64_t nextEntry = 0;

        Record& first = records[start];
        first.G = 0.0f;
        first.F = Distance(positionOf(start), goalPosition);
        first.Entry = nextEntry++;
        first.State = NodeState::Open;
        open.push({first.F, first.Entry, start});

        while (!open.empty()) {
            const OpenEntry top = open.top();
            open.pop();
            Record& current = records[top.Target];
            if (current.State != NodeState::Open || current.F != top.F) {
                continue; // closed, or superseded by a better score pushed later
            }
            if (top.Target == goal) {
                return ReconstructPath(records, top.Target);
            }
            current.State = NodeState::Closed;
            const float currentG = current.G;
            const glm::vec3 currentPosition = positionOf(top.Target);

            forEachNeighbor(top.Target, [&](const Node& neighbor) {
                Record& next = records[neighbor]; // references into the map survive rehashing
                if (next.State == NodeState::Closed) {
                    return;
                }
                const glm::vec3 neighborPosition = positionOf(neighbor);
                const float tentative = currentG + Distance(currentPosition, neighborPosition);
                if (next.State == NodeState::Unseen) {
                    next.State = NodeState::Open;
                    next.Entry = nextEntry++;
                } else if (tentative >= next.G) {
                    return;
                }
                next.CameFrom = top.Target;
                next.HasCameFrom = true;
                next.G = tentative;
                next.F = tentative + Distance(neighborPosition, goalPosition);
                open.push({next.F, next.Entry, neighbor});
            });
        }
        return std::nullopt;
    }

private:
    enum class NodeState : uint8_t { Unseen, Open, Closed };

    struct Record {
        float G = std::numeric_limits<float>::infinity();
        float F = std::numeric_limits<float>::infinity();
        uint64_t Entry = 0;
        Node CameFrom{};
        bool HasCameFrom = false;
        NodeState State = NodeState::Unseen;
    };

    struct OpenEntry {
        float F;
        uint64_t Entry;
        Node Target;
    };

    // priority_queue keeps the greatest on top; "greater" here means chosen later.
    struct LaterFirst {
        bool operator()(const OpenEntry& a, const OpenEntry& b) const {
            if (a.F != b.F) {
                return a.F > b.F;
            }
            return a.Entry > b.Entry;
        }
    };

    static std::vector<Node> ReconstructPath(const std::unordered_map<Node, Record, Hash>& records,
                                             Node current) {
        std::vector<Node> path{current};
        for (auto it = records.find(current); it != records.end() && it->second.HasCameFrom;
             it = records.find(current)) {
            current = it->second.CameFrom;
            path.push_back(current);
        }
        return {path.rbegin(), path.rend()};
    }
};
