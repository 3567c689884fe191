#pragma once

#include <algorithm>
#include <bit>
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

// A* search over any waypoint graph whose nodes are cheap handles (pointers, indices). The tests
// and the benchmark run it over plain indices; IndexedPathSearch below is the same search over dense
// indices with flat arrays, which GraphManager runs over its GraphNode components.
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

// PathSearch's search over dense indices: the same choices (the (f-score, order of entry) heap, the
// same skipped stale entries), with every score in a flat array kept between searches, so a search
// allocates nothing once the arrays have grown to the graph. Each node's position is asked for once
// per search, when the search first reaches it.
class IndexedPathSearch {
public:
    static constexpr uint32_t None = UINT32_MAX;

    // The shortest path from start to goal, both included, into `path`; false (path empty) when goal
    // is unreachable. positionOf(i) -> glm::vec3; forEachNeighbor(i, visit) calls visit(j) for each
    // edge leaving i, in edge order.
    template <class PositionOf, class ForEachNeighbor>
    bool FindPath(uint32_t start, uint32_t goal, PositionOf&& positionOf, ForEachNeighbor&& forEachNeighbor,
                  std::vector<uint32_t>& path) {
        using Search = PathSearch<uint32_t>;
        path.clear();
        Begin();
        const glm::vec3 goalPosition = positionOf(goal);
        uint32_t nextEntry = 0;

        Record& first = Touch(start);
        first.Position = start == goal ? goalPosition : positionOf(start);
        first.G = 0.0f;
        first.F = Search::Distance(first.Position, goalPosition);
        first.Entry = nextEntry++;
        SetState(first, NodeState::Open);
        Push(first, start);

        while (!_open.empty()) {
            const OpenEntry top = Pop();
            Record& current = _records[top.Target];
            if (StateOf(current) != NodeState::Open || current.F != ScoreOf(top)) {
                continue; // closed, or superseded by a better score pushed later
            }
            if (top.Target == goal) {
                for (uint32_t at = goal; at != None; at = _records[at].CameFrom) {
                    path.push_back(at);
                }
                std::reverse(path.begin(), path.end());
                return true;
            }
            SetState(current, NodeState::Closed);
            const float currentG = current.G;
            const glm::vec3 currentPosition = current.Position;

            forEachNeighbor(top.Target, [&](uint32_t neighbor) {
                Record& next = Touch(neighbor);
                const NodeState state = StateOf(next);
                if (state == NodeState::Closed) {
                    return;
                }
                if (state == NodeState::Unseen) {
                    next.Position = neighbor == goal ? goalPosition : positionOf(neighbor);
                }
                const float tentative = currentG + Search::Distance(currentPosition, next.Position);
                if (state == NodeState::Unseen) {
                    SetState(next, NodeState::Open);
                    next.Entry = nextEntry++;
                } else if (tentative >= next.G) {
                    return;
                }
                next.CameFrom = top.Target;
                next.G = tentative;
                next.F = tentative + Search::Distance(next.Position, goalPosition);
                Push(next, neighbor);
            });
        }
        return false;
    }

private:
    enum class NodeState : uint32_t { Unseen = 0, Open = 1, Closed = 2 };
    // The search number lives above the two state bits.
    static constexpr uint32_t LastStamp = (UINT32_MAX >> 2) - 1;

    // 32 bytes, so a record never straddles two cache lines.
    struct alignas(32) Record {
        glm::vec3 Position{0.0f};
        float G = 0.0f;
        float F = 0.0f;
        uint32_t Entry = 0;
        uint32_t CameFrom = None;
        uint32_t Mark = 0; // (search number << 2) | state; another search's number means unseen
    };

    // f-scores are sums of distances, never negative, so their bits order as the numbers do and
    // (f, order of entry) becomes one integer.
    struct OpenEntry {
        uint64_t Key;
        uint32_t Target;
    };

    static float ScoreOf(const OpenEntry& entry) {
        return std::bit_cast<float>(static_cast<uint32_t>(entry.Key >> 32));
    }

    // Heap order: "greater" means chosen later, so the front is chosen first.
    struct LaterFirst {
        bool operator()(const OpenEntry& a, const OpenEntry& b) const { return a.Key > b.Key; }
    };

    NodeState StateOf(const Record& record) const { return static_cast<NodeState>(record.Mark & 3u); }
    void SetState(Record& record, NodeState state) const {
        record.Mark = (_stamp << 2) | static_cast<uint32_t>(state);
    }

    void Begin() {
        _open.clear();
        if (++_stamp > LastStamp) { // wrapped: forget every old mark
            for (Record& record : _records) {
                record.Mark = 0;
            }
            _stamp = 1;
        }
    }

    // The node's record for this search. May grow the records (the graph may give out indices while
    // it is searched), so no reference is held across a call.
    Record& Touch(uint32_t index) {
        if (index >= _records.size()) {
            _records.resize(static_cast<size_t>(index) + 1);
        }
        Record& record = _records[index];
        if ((record.Mark >> 2) != _stamp) {
            record.Mark = _stamp << 2; // unseen
            record.CameFrom = None;
        }
        return record;
    }

    void Push(const Record& record, uint32_t target) {
        const uint64_t key = (static_cast<uint64_t>(std::bit_cast<uint32_t>(record.F)) << 32) | record.Entry;
        _open.push_back({key, target});
        std::push_heap(_open.begin(), _open.end(), LaterFirst{});
    }

    OpenEntry Pop() {
        std::pop_heap(_open.begin(), _open.end(), LaterFirst{});
        const OpenEntry top = _open.back();
        _open.pop_back();
        return top;
    }

    std::vector<Record> _records;
    std::vector<OpenEntry> _open;
    uint32_t _stamp = 0;
};
