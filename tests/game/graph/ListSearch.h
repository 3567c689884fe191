#pragma once

// A small indexed graph and the search exactly as a plain ordered open list runs it: the
// reference every faster search must agree with, path element by element.

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "game/Scripts/Core/PathSearch.h"

namespace graphtest {

// A small graph of indexed waypoints; edges are directed, listed in order.
struct Graph {
    std::vector<glm::vec3> Positions;
    std::vector<std::vector<int>> Edges;

    void Link(int from, int to) { Edges[from].push_back(to); }
    void LinkBoth(int a, int b) {
        Link(a, b);
        Link(b, a);
    }
};

inline Graph MakeGraph(std::vector<glm::vec3> positions) {
    Graph graph;
    graph.Edges.resize(positions.size());
    graph.Positions = std::move(positions);
    return graph;
}

inline std::optional<std::vector<int>> Search(const Graph& graph, int start, int goal) {
    return PathSearch<int>::FindPath(
        start, goal, [&](int n) { return graph.Positions[n]; },
        [&](int n, auto&& visit) {
            for (int neighbor : graph.Edges[n]) {
                visit(neighbor);
            }
        });
}

// The search exactly as a plain ordered open list runs it; the heap must choose as this does.
inline std::optional<std::vector<int>> ListSearch(const Graph& graph, int start, int goal) {
    const float inf = std::numeric_limits<float>::infinity();
    const size_t n = graph.Positions.size();
    std::vector<float> g(n, inf), f(n, inf);
    std::vector<int> cameFrom(n, -1);
    std::vector<bool> closed(n, false);
    auto distance = [&](int a, int b) {
        return PathSearch<int>::Distance(graph.Positions[a], graph.Positions[b]);
    };
    std::vector<int> open{start};
    g[start] = 0;
    f[start] = distance(start, goal);
    while (!open.empty()) {
        size_t chosen = 0;
        for (size_t i = 1; i < open.size(); ++i) {
            if (f[open[i]] < f[open[chosen]]) {
                chosen = i;
            }
        }
        const int current = open[chosen];
        if (current == goal) {
            std::vector<int> path{current};
            for (int c = current; cameFrom[c] >= 0; c = cameFrom[c]) {
                path.push_back(cameFrom[c]);
            }
            std::reverse(path.begin(), path.end());
            return path;
        }
        open.erase(open.begin() + static_cast<std::ptrdiff_t>(chosen));
        closed[current] = true;
        for (int neighbor : graph.Edges[current]) {
            if (closed[neighbor]) {
                continue;
            }
            const float tentative = g[current] + distance(current, neighbor);
            if (std::find(open.begin(), open.end(), neighbor) == open.end()) {
                open.push_back(neighbor);
            } else if (tentative >= g[neighbor]) {
                continue;
            }
            cameFrom[neighbor] = current;
            g[neighbor] = tentative;
            f[neighbor] = tentative + distance(neighbor, goal);
        }
    }
    return std::nullopt;
}

} // namespace graphtest
