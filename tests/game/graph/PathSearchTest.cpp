#include "game/Scripts/Core/PathSearch.h"
#include "tests/game/graph/ListSearch.h"

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace graphtest;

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

// The flat-array search, one instance reused across searches of graphs of changing sizes (its
// records from earlier searches must never leak into a later one).
TEST(PathSearchTest, IndexedSearchChoosesExactlyAsAnOrderedOpenList) {
    std::mt19937 random(99);
    IndexedPathSearch search;
    std::vector<uint32_t> path;
    for (int round = 0; round < 400; ++round) {
        const int count = 2 + static_cast<int>(random() % 40);
        std::vector<glm::vec3> positions;
        for (int i = 0; i < count; ++i) {
            positions.push_back({static_cast<float>(random() % 4), static_cast<float>(random() % 2),
                                 static_cast<float>(random() % 4)});
        }
        Graph graph = MakeGraph(positions);
        for (int i = 0; i < count * 2; ++i) {
            graph.Link(static_cast<int>(random() % count), static_cast<int>(random() % count));
        }
        const int start = static_cast<int>(random() % count);
        const int goal = static_cast<int>(random() % count);
        std::vector<int> asked(static_cast<size_t>(count), 0);
        const bool found = search.FindPath(
            static_cast<uint32_t>(start), static_cast<uint32_t>(goal),
            [&](uint32_t n) {
                ++asked[n];
                return graph.Positions[n];
            },
            [&](uint32_t n, auto&& visit) {
                for (int neighbor : graph.Edges[n]) {
                    visit(static_cast<uint32_t>(neighbor));
                }
            },
            path);
        std::optional<std::vector<int>> got;
        if (found) {
            got.emplace(path.begin(), path.end());
        }
        ASSERT_EQ(got, ListSearch(graph, start, goal)) << "round " << round;
        ASSERT_EQ(found, !path.empty());
        for (int n = 0; n < count; ++n) {
            ASSERT_LE(asked[static_cast<size_t>(n)], 1)
                << "position of " << n << " read twice, round " << round;
        }
    }
}

} // namespace
