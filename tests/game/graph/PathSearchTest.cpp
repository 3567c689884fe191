#include "game/Scripts/Core/PathSearch.h"

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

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

Graph MakeGraph(std::vector<glm::vec3> positions) {
    Graph graph;
    graph.Edges.resize(positions.size());
    graph.Positions = std::move(positions);
    return graph;
}

std::optional<std::vector<int>> Search(const Graph& graph, int start, int goal) {
    return PathSearch<int>::FindPath(
        start, goal, [&](int n) { return graph.Positions[n]; },
        [&](int n, auto&& visit) {
            for (int neighbor : graph.Edges[n]) {
                visit(neighbor);
            }
        });
}

// The search exactly as a plain ordered open list runs it; the heap must choose as this does.
std::optional<std::vector<int>> ListSearch(const Graph& graph, int start, int goal) {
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

// 0 (0,0,0)   1 (1,0,0)
// 2 (0,0,1)   3 (1,0,1)      and 4 (5,0,5) on its own
Graph Square(bool rightFirst) {
    Graph graph = MakeGraph({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}, {5, 0, 5}});
    if (rightFirst) {
        graph.LinkBoth(0, 1);
        graph.LinkBoth(0, 2);
    } else {
        graph.LinkBoth(0, 2);
        graph.LinkBoth(0, 1);
    }
    graph.LinkBoth(1, 3);
    graph.LinkBoth(2, 3);
    return graph;
}

// A line 0-1-2-3 with a long detour 0-4-3 and a one-way shortcut 3 -> 0 ... listed only by 3.
Graph LineWithDetour() {
    Graph graph = MakeGraph({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {1.5f, 0, 4}});
    graph.LinkBoth(0, 1);
    graph.LinkBoth(1, 2);
    graph.LinkBoth(2, 3);
    graph.LinkBoth(0, 4);
    graph.LinkBoth(4, 3);
    return graph;
}

// Two routes from 0 to 3: through 1 (short, high up) and through 2 (longer, flat): height counts.
Graph HillAndValley() {
    Graph graph = MakeGraph({{0, 0, 0}, {1, 3, 0}, {1, 0, 1}, {2, 0, 0}});
    graph.LinkBoth(0, 1);
    graph.LinkBoth(1, 3);
    graph.LinkBoth(0, 2);
    graph.LinkBoth(2, 3);
    return graph;
}

// S 0, Q 1, X 2, P 3, Y 4, Z 5 on a line. X first enters the open list through P (the long way),
// after it Y; then Q improves X to the score Y has. X entered first, so X is chosen before Y and
// becomes Z's predecessor: S Q X Z, not S P Y Z.
Graph ImprovedEntryKeepsItsPlace() {
    enum { S, Q, X, P, Y, Z };
    Graph graph = MakeGraph({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}});
    graph.Link(S, P);
    graph.Link(S, Q);
    graph.Link(P, X);
    graph.Link(P, Y);
    graph.Link(Q, X);
    graph.Link(X, Z);
    graph.Link(Y, Z);
    return graph;
}

Graph OneWay() {
    Graph graph = MakeGraph({{0, 0, 0}, {1, 0, 0}});
    graph.Link(0, 1);
    return graph;
}

struct PathCase {
    std::string Name;
    Graph Fixture;
    int Start;
    int Goal;
    std::optional<std::vector<int>> Expected;
};

TEST(PathSearchTest, FindPathOnFixtureGraphs) {
    const PathCase cases[] = {
        {"start is goal", Square(true), 3, 3, std::vector<int>{3}},
        {"shortest along the line", LineWithDetour(), 0, 3, std::vector<int>{0, 1, 2, 3}},
        {"reverse direction", LineWithDetour(), 3, 0, std::vector<int>{3, 2, 1, 0}},
        {"equal routes: the one entered first", Square(true), 0, 3, std::vector<int>{0, 1, 3}},
        {"equal routes, other edge order", Square(false), 0, 3, std::vector<int>{0, 2, 3}},
        {"an improved entry keeps its place", ImprovedEntryKeepsItsPlace(), 0, 5,
         std::vector<int>{0, 1, 2, 5}},
        {"height is part of the distance", HillAndValley(), 0, 3, std::vector<int>{0, 2, 3}},
        {"one-way edge forwards", OneWay(), 0, 1, std::vector<int>{0, 1}},
        {"one-way edge backwards", OneWay(), 1, 0, std::nullopt},
        {"goal in a separate part", Square(true), 0, 4, std::nullopt},
        {"start in a separate part", Square(true), 4, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Search(c.Fixture, c.Start, c.Goal), c.Expected) << c.Name;
        EXPECT_EQ(ListSearch(c.Fixture, c.Start, c.Goal), c.Expected) << c.Name << " (list)";
    }
}

// Integer lattices with random edges give many equal scores; the heap must pick exactly as the list.
TEST(PathSearchTest, ChoosesExactlyAsAnOrderedOpenList) {
    std::mt19937 random(1234);
    for (int round = 0; round < 300; ++round) {
        const int count = 4 + static_cast<int>(random() % 30);
        std::vector<glm::vec3> positions;
        for (int i = 0; i < count; ++i) {
            positions.push_back({static_cast<float>(random() % 4), static_cast<float>(random() % 2),
                                 static_cast<float>(random() % 4)});
        }
        Graph graph = MakeGraph(positions);
        for (int i = 0; i < count * 2; ++i) {
            const int a = static_cast<int>(random() % count);
            const int b = static_cast<int>(random() % count);
            auto& edges = graph.Edges[a];
            if (a != b && std::find(edges.begin(), edges.end(), b) == edges.end()) {
                graph.Link(a, b);
            }
        }
        const int start = static_cast<int>(random() % count);
        const int goal = static_cast<int>(random() % count);
        ASSERT_EQ(Search(graph, start, goal), ListSearch(graph, start, goal)) << "round " << round;
    }
}

} // namespace
