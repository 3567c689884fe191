// FindPath on a generated 100 x 100 waypoint grid, and on the road graph of the real town
// (content/scenes/City.json), next to Boost.Graph's astar_search on the same graphs. The ratio rows
// read below 1 where FindPath is the faster.
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/scenefile/ComponentRegistry.h"
#include "engine/scenefile/EngineComponents.h"
#include "engine/scenefile/SceneFile.h"
#include "game/GameComponents.h"
#include "game/Scripts/Core/GraphManager.h"
#include "game/Scripts/Core/PathSearch.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>

namespace {

// Sets the whole graph's size: 100 gives 10,000 vertices, and the wall columns, their gaps and the
// goal index are all computed from it.
constexpr int Side = 100;

// Waypoints by index with their edges in list order, and the ends of the search to run.
struct Waypoints {
    std::vector<glm::vec3> Positions;
    std::vector<std::vector<int>> Edges;
    int Start = 0;
    int Goal = 0;
};

// A grid of unit-spaced waypoints with four walls that leave one gap each, so a corner-to-corner
// search winds through most of the grid.
struct Grid : Waypoints {

    // Row by row along x: (3, 2) becomes 203. SceneGrid depends on this when it takes i / Side as
    // the row.
    static int Index(int x, int z) { return z * Side + x; }

    static bool IsWall(int x, int z) {
        for (int wall = 1; wall <= 4; ++wall) {
            // The walls stand at columns 20, 40, 60 and 80. Odd walls block z 0 to 97 and leave 98
            // and 99 open; even walls block z 2 to 99 and leave 0 and 1 open. The gaps therefore
            // alternate between ends, and the route has to cross the grid in z between one wall
            // and the next.
            const int column = wall * Side / 5;
            const bool gapAtTop = wall % 2 == 1;
            if (x == column && (gapAtTop ? z < Side - 2 : z > 1)) {
                return true;
            }
        }
        return false;
    }

    Grid() {
        Goal = Side * Side - 1;
        Positions.resize(Side * Side);
        Edges.resize(Side * Side);
        for (int z = 0; z < Side; ++z) {
            for (int x = 0; x < Side; ++x) {
                Positions[Index(x, z)] = {static_cast<float>(x), 0.0f, static_cast<float>(z)};
                if (IsWall(x, z)) {
                    continue;
                }
                const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
                for (const auto& step : steps) {
                    const int nx = x + step[0];
                    const int nz = z + step[1];
                    if (nx >= 0 && nx < Side && nz >= 0 && nz < Side && !IsWall(nx, nz)) {
                        Edges[Index(x, z)].push_back(Index(nx, nz));
                    }
                }
            }
        }
    }
};

// Built on first use, which lets the static initializer of Checked call it, and then shared by all
// the benchmarks.
const Grid& TheGrid() {
    static const Grid grid;
    return grid;
}

std::optional<std::vector<int>> FindWithPathSearch(const Waypoints& grid) {
    return PathSearch<int>::FindPath(
        grid.Start, grid.Goal, [&](int n) { return grid.Positions[n]; },
        [&](int n, auto&& visit) {
            for (int neighbor : grid.Edges[n]) {
                visit(neighbor);
            }
        });
}

using BoostGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                         boost::property<boost::edge_weight_t, float>>;
using Vertex = boost::graph_traits<BoostGraph>::vertex_descriptor;

BoostGraph MakeBoostGraph(const Waypoints& grid) {
    BoostGraph graph(grid.Positions.size());
    for (size_t from = 0; from < grid.Edges.size(); ++from) {
        for (int to : grid.Edges[from]) {
            const float weight = PathSearch<int>::Distance(grid.Positions[from], grid.Positions[to]);
            boost::add_edge(from, static_cast<size_t>(to), weight, graph);
        }
    }
    return graph;
}

struct StraightLine : boost::astar_heuristic<BoostGraph, float> {
    const Waypoints* Source;
    explicit StraightLine(const Waypoints& grid) : Source(&grid) {}
    float operator()(Vertex v) const {
        return PathSearch<int>::Distance(Source->Positions[v], Source->Positions[Source->Goal]);
    }
};

// Carries no data; it is thrown only to leave astar_search, which has no early exit of its own.
struct GoalReached {};

struct StopAtGoal : boost::default_astar_visitor {
    Vertex Goal;
    explicit StopAtGoal(Vertex goal) : Goal(goal) {}
    // Boost calls this when a vertex is taken off the queue, not when it is first seen. Stopping
    // at first sight could end the search before the goal's predecessor is settled.
    void examine_vertex(Vertex v, const BoostGraph&) const {
        if (v == Goal) {
            throw GoalReached{};
        }
    }
};

// The path length boost finds, in vertices; 0 when the goal was not reached.
size_t FindWithBoost(const BoostGraph& graph, const Waypoints& grid, std::vector<Vertex>& predecessors,
                     std::vector<float>& distances) {
    try {
        boost::astar_search(graph, static_cast<Vertex>(grid.Start), StraightLine(grid),
                            boost::predecessor_map(predecessors.data())
                                .distance_map(distances.data())
                                .visitor(StopAtGoal(static_cast<Vertex>(grid.Goal))));
    } catch (const GoalReached&) {
        size_t count = 1;
        for (Vertex v = static_cast<Vertex>(grid.Goal); v != static_cast<Vertex>(grid.Start);
             v = predecessors[v]) {
            ++count;
        }
        return count;
    }
    return 0;
}

void BM_FindPath(benchmark::State& state) {
    const Grid& grid = TheGrid();
    size_t length = 0;
    for (auto _ : state) {
        auto path = FindWithPathSearch(grid);
        // Overwritten on each iteration, so the counter reports the last search; 0 means no path.
        length = path ? path->size() : 0;
        benchmark::DoNotOptimize(path);
    }
    state.counters["path_nodes"] = static_cast<double>(length);
}
BENCHMARK(BM_FindPath)->Unit(benchmark::kMicrosecond);

// The same grid as waypoint components in a scene, searched through GraphManager::FindPath. As in a
// town, the waypoints lie under two levels of parents (a roads object, then one per row), both
// moved and turned, so a waypoint's world position comes through its parents.
struct SceneGrid {
    // Nodes[i] is the component for grid vertex i. The pointers do not own the components.
    std::vector<GraphNode*> Nodes;
    GraphManager* Manager = nullptr;

    explicit SceneGrid(const Grid& grid) {
        engine::Transform& roads = engine::GameObject::Create("Roads").transform();
        roads.SetPositionAndRotation({5.0f, 0.0f, -3.0f}, engine::Euler(0.0f, 30.0f, 0.0f));
        std::vector<engine::Transform*> rows;
        for (int z = 0; z < Side; ++z) {
            engine::Transform& row = engine::GameObject::Create("Row").transform();
            row.SetParent(&roads, false);
            // Row z is shifted by z inside the roads object, so its points differ from it only in
            // x.
            row.SetLocalPosition({0.0f, 0.0f, static_cast<float>(z)});
            rows.push_back(&row);
        }
        for (size_t i = 0; i < grid.Positions.size(); ++i) {
            engine::GameObject& object = engine::GameObject::Create("Point");
            object.transform().SetParent(rows[i / Side], false);
            // TransformPoint turns grid coordinates into world ones through the moved and turned
            // roads object, and SetPosition then works back through the row. Point 203, grid (3,
            // 0, 2), goes under row 2 and lies 3 along that row's x.
            object.transform().SetPosition(roads.TransformPoint(grid.Positions[i]));
            Nodes.push_back(&object.AddComponent<GraphNode>());
        }
        // A second loop, because edges also lead to higher indexes: all nodes must exist before
        // any can be linked.
        for (size_t i = 0; i < Nodes.size(); ++i) {
            std::vector<engine::Ref<GraphNode>> neighbors;
            for (int to : grid.Edges[i]) {
                neighbors.emplace_back(Nodes[static_cast<size_t>(to)]);
            }
            Nodes[i]->SetNeighbors(std::move(neighbors));
        }
        // Added last, when every node is in place and linked.
        Manager = &engine::GameObject::Create("Graph").AddComponent<GraphManager>();
    }
};

// The scene is built on the first call. Checked makes that call during static initialization, so
// the building cost stays out of the timed loops.
SceneGrid& TheSceneGrid() {
    static SceneGrid scene(TheGrid());
    return scene;
}

size_t FindWithManager(const Grid& grid) {
    SceneGrid& scene = TheSceneGrid();
    // Making the two references is part of each timed call. The result follows FindWithBoost:
    // vertices on the path, 0 for none.
    const engine::Ref<GraphNode> start = scene.Nodes[static_cast<size_t>(grid.Start)];
    const engine::Ref<GraphNode> goal = scene.Nodes[static_cast<size_t>(grid.Goal)];
    auto path = scene.Manager->FindPath(start, goal);
    return path ? path->size() : 0;
}

void BM_GraphManagerFindPath(benchmark::State& state) {
    const Grid& grid = TheGrid();
    size_t length = 0;
    for (auto _ : state) {
        length = FindWithManager(grid);
        benchmark::DoNotOptimize(length);
    }
    state.counters["path_nodes"] = static_cast<double>(length);
}
BENCHMARK(BM_GraphManagerFindPath)->Unit(benchmark::kMicrosecond);

void BM_BoostAstarSearch(benchmark::State& state) {
    const Grid& grid = TheGrid();
    // The graph and both work vectors are made before the loop, so only the search is timed.
    const BoostGraph graph = MakeBoostGraph(grid);
    std::vector<Vertex> predecessors(grid.Positions.size());
    std::vector<float> distances(grid.Positions.size());
    size_t length = 0;
    for (auto _ : state) {
        length = FindWithBoost(graph, grid, predecessors, distances);
        benchmark::DoNotOptimize(distances.data());
    }
    state.counters["path_nodes"] = static_cast<double>(length);
}
BENCHMARK(BM_BoostAstarSearch)->Unit(benchmark::kMicrosecond);

// GraphManager and Boost in turns on the same graph, each timed on its own; ratio < 1 means
// GraphManager is the faster.
void BM_GraphManagerVersusBoost(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const Grid& grid = TheGrid();
    const BoostGraph graph = MakeBoostGraph(grid);
    std::vector<Vertex> predecessors(grid.Positions.size());
    std::vector<float> distances(grid.Positions.size());
    Clock::duration ours{};
    Clock::duration theirs{};
    // Taking turns within an iteration lets changes in machine speed fall on both searches alike.
    // t1 ends one measurement and starts the other. The benchmark's own reported time covers both
    // together.
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(FindWithManager(grid));
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(FindWithBoost(graph, grid, predecessors, distances));
        const auto t2 = Clock::now();
        ours += t1 - t0;
        theirs += t2 - t1;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["manager_us"] = std::chrono::duration<double, std::micro>(ours).count() / n;
    state.counters["boost_us"] = std::chrono::duration<double, std::micro>(theirs).count() / n;
    // Taken from the totals, so the iteration count cancels out: 300 us against 400 us gives 0.75.
    state.counters["ratio"] =
        std::chrono::duration<double>(ours).count() / std::chrono::duration<double>(theirs).count();
}
BENCHMARK(BM_GraphManagerVersusBoost)->Unit(benchmark::kMicrosecond);

// The town's own road graph: City.json's waypoints, loaded as the game loads them (nothing woken).
struct CityRoads {
    std::vector<GraphNode*> Nodes;
    Waypoints Graph; // the same, by position in Nodes, for Boost
    GraphManager* Manager = nullptr;

    CityRoads() {
        engine::scenefile::ComponentRegistry registry;
        engine::scenefile::RegisterEngineComponents(registry);
        RegisterGameComponents(registry);
        const std::string root = STONEQUAY_SOURCE_DIR;
        engine::Scene& scene = engine::SceneManager::GetActiveScene();
        const size_t before = scene.Objects().size();
        engine::scenefile::SceneFile::Load(scene, root + "/content/scenes/City.json", registry,
                                           root + "/content");
        std::unordered_map<const GraphNode*, int> index;
        for (size_t i = before; i < scene.Objects().size(); ++i) {
            if (GraphNode* node = scene.Objects()[i]->GetComponent<GraphNode>()) {
                index.emplace(node, static_cast<int>(Nodes.size()));
                Nodes.push_back(node);
            }
        }
        for (GraphNode* node : Nodes) {
            Graph.Positions.push_back(node->transform().Position());
            std::vector<int>& edges = Graph.Edges.emplace_back();
            for (const auto& neighbor : node->Neighbors()) {
                if (const GraphNode* next = neighbor.getOrNull()) {
                    edges.push_back(index.at(next));
                }
            }
        }
        Manager = &engine::GameObject::Create("CityGraph").AddComponent<GraphManager>();
    }
};

CityRoads& TheCity() {
    static CityRoads city;
    return city;
}

// On the town, both searches must find the same cost of every path (equal-cost paths may differ in
// their nodes). Run when the town's row starts, so the grid rows run before the town is loaded.
void CheckCity() {
    CityRoads& city = TheCity();
    Waypoints& roads = city.Graph;
    const BoostGraph boostRoads = MakeBoostGraph(roads);
    std::vector<Vertex> roadPredecessors(roads.Positions.size());
    std::vector<float> roadDistances(roads.Positions.size());
    const int count = static_cast<int>(city.Nodes.size());
    if (count < 2) {
        std::fprintf(stderr, "bench_graph: City.json has %d waypoints\n", count);
        std::abort();
    }
    for (int from = 0; from < count; ++from) {
        for (int to = 0; to < count; ++to) {
            roads.Start = from;
            roads.Goal = to;
            const auto path = city.Manager->FindPath(city.Nodes[static_cast<size_t>(from)],
                                                     city.Nodes[static_cast<size_t>(to)]);
            const bool boostFound = FindWithBoost(boostRoads, roads, roadPredecessors, roadDistances) > 0;
            float cost = 0.0f;
            for (size_t i = 1; path && i < path->size(); ++i) {
                cost += PathSearch<int>::Distance((*path)[i - 1]->transform().Position(),
                                                  (*path)[i]->transform().Position());
            }
            const float boostCost = boostFound ? roadDistances[static_cast<size_t>(to)] : 0.0f;
            if (path.has_value() != boostFound || std::fabs(cost - boostCost) > 1e-3f * (1.0f + boostCost)) {
                std::fprintf(stderr, "bench_graph: on City the searches disagree from %d to %d (%g vs %g)\n",
                             from, to, static_cast<double>(cost), static_cast<double>(boostCost));
                std::abort();
            }
        }
    }
}

// Every waypoint of the town to every other, by both searches in turns, each timed on its own.
void BM_CityRoadsGraphManagerVersusBoost(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    static const bool checked = (CheckCity(), true);
    benchmark::DoNotOptimize(checked);
    CityRoads& city = TheCity();
    Waypoints& graph = city.Graph;
    const BoostGraph boostGraph = MakeBoostGraph(graph);
    std::vector<Vertex> predecessors(graph.Positions.size());
    std::vector<float> distances(graph.Positions.size());
    const int count = static_cast<int>(city.Nodes.size());
    Clock::duration ours{};
    Clock::duration theirs{};
    for (auto _ : state) {
        for (int from = 0; from < count; ++from) {
            for (int to = 0; to < count; ++to) {
                if (from == to) {
                    continue;
                }
                graph.Start = from;
                graph.Goal = to;
                const auto t0 = Clock::now();
                benchmark::DoNotOptimize(city.Manager->FindPath(city.Nodes[static_cast<size_t>(from)],
                                                                city.Nodes[static_cast<size_t>(to)]));
                const auto t1 = Clock::now();
                benchmark::DoNotOptimize(FindWithBoost(boostGraph, graph, predecessors, distances));
                const auto t2 = Clock::now();
                ours += t1 - t0;
                theirs += t2 - t1;
            }
        }
    }
    const double n = static_cast<double>(state.iterations()) * count * (count - 1);
    state.counters["waypoints"] = count;
    state.counters["manager_us"] = std::chrono::duration<double, std::micro>(ours).count() / n;
    state.counters["boost_us"] = std::chrono::duration<double, std::micro>(theirs).count() / n;
    state.counters["ratio"] =
        std::chrono::duration<double>(ours).count() / std::chrono::duration<double>(theirs).count();
}
BENCHMARK(BM_CityRoadsGraphManagerVersusBoost)->Unit(benchmark::kMicrosecond);

// Both searches must agree on the length of the shortest path before anything is timed.
const bool Checked = [] {
    const Grid& grid = TheGrid();
    const BoostGraph graph = MakeBoostGraph(grid);
    std::vector<Vertex> predecessors(grid.Positions.size());
    std::vector<float> distances(grid.Positions.size());
    const auto ours = FindWithPathSearch(grid);
    const size_t theirs = FindWithBoost(graph, grid, predecessors, distances);
    // Only lengths are compared, since several different routes can be equally short. The shortest
    // takes 99 steps in x and 98 + 97 + 97 + 97 + 98 = 487 in z, which makes 586 steps and 587
    // vertices.
    if (!ours || ours->size() != theirs) {
        std::fprintf(stderr, "bench_graph: the two searches disagree (%zu vs %zu nodes)\n",
                     ours ? ours->size() : 0, theirs);
        std::abort();
    }
    const size_t manager = FindWithManager(grid);
    if (manager != theirs) {
        std::fprintf(stderr, "bench_graph: GraphManager disagrees (%zu vs %zu nodes)\n", manager, theirs);
        std::abort();
    }
    return true;
}();

} // namespace
