#include "game/Scripts/Core/GraphManager.h"

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "tests/game/graph/ListSearch.h"

namespace {

using engine::Ref;

// Resets the frame loop around each test and builds nodes and managers in the scene. Both helpers
// return references to components owned by their game objects.
class GraphManagerTest : public ::testing::Test {
protected:
    void SetUp() override { engine::FrameLoop::Reset(); }
    void TearDown() override { engine::FrameLoop::Reset(); }

    static GraphNode& Node(const std::string& name, engine::Vector3 position) {
        engine::GameObject& object = engine::GameObject::Create(name);
        object.transform().SetPosition(position);
        return object.AddComponent<GraphNode>();
    }

    // A manager whose list is the given one (set before it wakes).
    static GraphManager& Manager(std::vector<Ref<GraphNode>> nodes) {
        engine::GameObject& object = engine::GameObject::Create("Graph");
        // The object is switched off while the component is added, because on an active object the
        // manager would wake with an empty list and collect nodes before SetNodes could run.
        object.SetActive(false);
        GraphManager& manager = object.AddComponent<GraphManager>();
        manager.SetNodes(std::move(nodes));
        object.SetActive(true);
        return manager;
    }
};

TEST_F(GraphManagerTest, NearestNodeIsTheFirstOfEquallyNearNodes) {
    // This must come before the nodes are made, since a manager with an empty list would otherwise
    // find them.
    EXPECT_EQ(Manager({}).GetNearestNode({0, 0, 0}).getOrNull(), nullptr); // a scene without waypoints

    GraphNode& east = Node("East", {2, 0, 0});
    GraphNode& west = Node("West", {-2, 0, 0});
    GraphNode& north = Node("North", {0, 0, 2});
    GraphNode& near = Node("Near", {0, 0, 1.5f});
    struct Case {
        std::vector<Ref<GraphNode>> Nodes;
        engine::Vector3 Position;
        GraphNode* Expected;
    };
    const Case cases[] = {
        {{&east, &west}, {0, 0, 0}, &east}, // equal distance: the earlier in the list
        {{&west, &east}, {0, 0, 0}, &west},
        {{&east, &west, &north, &near}, {0, 5, 0}, &near}, // height counts; no distance limit
        {{&north, &near}, {0, 0, 3}, &north},
    };
    for (const auto& c : cases) {
        const GraphManager& manager = Manager(c.Nodes);
        // In the third row Near is about 5.22 away, sqrt(25 + 2.25), and the others about 5.39,
        // sqrt(25 + 4). In the last row North wins with 1 against 1.5.
        EXPECT_EQ(manager.GetNearestNode(c.Position).getOrNull(), c.Expected);
    }
}

TEST_F(GraphManagerTest, WakeCollectsActiveNodesOnlyWhenTheListIsEmpty) {
    GraphNode& a = Node("A", {0, 0, 0});
    GraphNode& b = Node("B", {5, 0, 0});
    // Switched off after the component was added, so being inactive when the manager wakes is
    // enough to be left out.
    Node("Off", {1, 0, 0}).gameObject().SetActive(false);

    const GraphManager& found = Manager({});
    ASSERT_EQ(found.Nodes().size(), 2u);
    EXPECT_EQ(found.Nodes()[0].getOrNull(), &a);
    EXPECT_EQ(found.Nodes()[1].getOrNull(), &b);

    // An authored list stays as it is; a node missing from it is never the nearest.
    const GraphManager& authored = Manager({&b});
    // A lies exactly at the asked position but is not listed, so B is returned from 5 units away.
    EXPECT_EQ(authored.GetNearestNode({0, 0, 0}).getOrNull(), &b);
}

TEST_F(GraphManagerTest, FindPathFollowsNeighbourListsAndRefusesMissingEnds) {
    GraphNode& a = Node("A", {0, 0, 0});
    GraphNode& b = Node("B", {1, 0, 0});
    GraphNode& c = Node("C", {2, 0, 0});
    GraphNode& island = Node("Island", {9, 0, 9});
    a.SetNeighbors({&b});
    b.SetNeighbors({&a, &c}); // C lists nobody: C -> B is not an edge
    const GraphManager& manager = Manager({&a, &b, &c, &island});

    // Joins the node names of a path, and gives "none" for a missing path so that it differs from
    // an empty one.
    auto names = [](const std::optional<std::vector<Ref<GraphNode>>>& path) {
        std::string text = path ? "" : "none";
        for (const auto& node : path.value_or(std::vector<Ref<GraphNode>>{})) {
            text += node->gameObject().Name();
        }
        return text;
    };
    EXPECT_EQ(names(manager.FindPath(&a, &c)), "ABC");
    EXPECT_EQ(names(manager.FindPath(&c, &a)), "none");
    // A search from a node to itself succeeds with that one node, while an unreachable or null end
    // gives no path.
    EXPECT_EQ(names(manager.FindPath(&b, &b)), "B");
    EXPECT_EQ(names(manager.FindPath(&a, &island)), "none");
    EXPECT_EQ(names(manager.FindPath(nullptr, &a)), "none");

    engine::Destroy(c.gameObject());
    engine::FrameLoop::RunFrame(1.0 / 60.0);
    EXPECT_EQ(names(manager.FindPath(&a, Ref<GraphNode>())), "none");
    // C stood at exactly this position and is still in the manager's list, so the answer moves on
    // to B, one unit away.
    EXPECT_EQ(manager.GetNearestNode({2, 0, 0})->gameObject().Name(), "B"); // a destroyed node is skipped
}

// Covers links made from either end: repeats, self-links and null are ignored, and adding or
// removing on one node updates the other as well.
TEST_F(GraphManagerTest, AuthoringLinksBothWaysOnce) {
    engine::GameObject& roads = engine::GameObject::Create("Roads");
    GraphNode& a = Node("A", {1, 0, 0});
    GraphNode& b = Node("B", {2, 0, 0});
    // Both get a common parent because CreateNeighbor is expected to put the new point beside A,
    // under Roads.
    a.transform().SetParent(&roads.transform());
    b.transform().SetParent(&roads.transform());

    a.AddNeighbor(&b);
    a.AddNeighbor(&b);
    b.AddNeighbor(&a);
    a.AddNeighbor(&a);
    a.AddNeighbor(nullptr);
    ASSERT_EQ(a.Neighbors().size(), 1u);
    ASSERT_EQ(b.Neighbors().size(), 1u);
    EXPECT_EQ(a.Neighbors()[0].getOrNull(), &b);
    EXPECT_EQ(b.Neighbors()[0].getOrNull(), &a);

    // The link was first made from A, yet removing it from B must clear both lists.
    b.RemoveNeighbor(&a);
    b.RemoveNeighbor(nullptr);
    EXPECT_TRUE(a.Neighbors().empty());
    EXPECT_TRUE(b.Neighbors().empty());

    a.CreateNeighbor();
    ASSERT_EQ(roads.transform().ChildCount(), 3);
    engine::Transform& point = roads.transform().GetChild(2);
    // Roads had two children, A and B, when the point was made, which gives the number 2. It is
    // also the new child's index.
    EXPECT_EQ(point.gameObject().Name(), "Point 2");
    EXPECT_EQ(point.Position(), a.transform().Position());
    auto* created = point.gameObject().GetComponent<GraphNode>();
    ASSERT_NE(created, nullptr);
    ASSERT_EQ(a.Neighbors().size(), 1u);
    EXPECT_EQ(a.Neighbors()[0].getOrNull(), created);
    EXPECT_EQ(created->Neighbors()[0].getOrNull(), &a);
}

} // namespace

namespace {

// Random road graphs as waypoints under two levels of turned parents, searched by the manager and by
// the reference list search over the same positions and lists; the paths must agree node by node,
// also after lists change, waypoints are destroyed or added (taking freed indices) and parents move.
class GraphManagerRandomTest : public GraphManagerTest {
protected:
    // The fixed seed makes a run repeatable. An extra or reordered draw changes the graphs and
    // searches that follow it, so a failing case may vanish after such an edit.
    std::mt19937 random{2024};
    // Must be filled before the first AddNode, which picks one of these as the parent.
    std::vector<engine::Transform*> rows;
    std::vector<GraphNode*> nodes; // alive, in the reference's numbering

    // Returns 0 to count - 1. The count must be positive, since the modulo would otherwise divide
    // by zero.
    int Pick(int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); }

    GraphNode& AddNode() {
        engine::GameObject& object = engine::GameObject::Create("Point");
        object.transform().SetParent(rows[static_cast<size_t>(Pick(static_cast<int>(rows.size())))], false);
        // Small whole coordinates put many nodes at equal distances or on the same spot, so ties
        // are common and the rule for breaking them is tested. The braces evaluate their elements
        // from left to right, which keeps the order of the draws fixed.
        object.transform().SetLocalPosition(
            {static_cast<float>(Pick(4)), static_cast<float>(Pick(2)), static_cast<float>(Pick(4))});
        if (Pick(8) == 0) {
            object.SetActive(false); // never wakes, yet its neighbours still lead through it
        }
        GraphNode& node = object.AddComponent<GraphNode>();
        nodes.push_back(&node);
        return node;
    }

    void LinkRandomly(int links) {
        for (int i = 0; i < links; ++i) {
            GraphNode* from = nodes[static_cast<size_t>(Pick(static_cast<int>(nodes.size())))];
            GraphNode* to = nodes[static_cast<size_t>(Pick(static_cast<int>(nodes.size())))];
            // SetNeighbors replaces the list, so the current one is copied and extended.
            // AddNeighbor would not do here, as it links both ways and drops duplicates and loops.
            std::vector<Ref<GraphNode>> list = from->Neighbors();
            list.emplace_back(to); // one-way, duplicates and loops allowed
            from->SetNeighbors(std::move(list));
        }
    }

    // Builds the reference graph from the live nodes, using their place in the nodes vector as the
    // index. Erasing a node shifts the later indices, so the graph has to be rebuilt after a
    // change.
    graphtest::Graph Reference() const {
        std::vector<glm::vec3> positions;
        for (const GraphNode* node : nodes) {
            // World positions, so the turns and offsets of the parents are included.
            positions.push_back(node->transform().Position());
        }
        graphtest::Graph graph = graphtest::MakeGraph(positions);
        for (size_t i = 0; i < nodes.size(); ++i) {
            // Keeps the order of the neighbour list, because that order decides which of two
            // equally good nodes is opened first.
            for (const auto& neighbor : nodes[i]->Neighbors()) {
                auto at = std::find(nodes.begin(), nodes.end(), neighbor.getOrNull());
                // A destroyed neighbour may still stand in a list. It is not among the live nodes,
                // so it adds no edge, and the manager has to pass over it likewise.
                if (at != nodes.end()) {
                    graph.Link(static_cast<int>(i), static_cast<int>(at - nodes.begin()));
                }
            }
        }
        return graph;
    }

    // Runs random searches through both implementations. The reference is built once per call,
    // which holds because nothing in the loop changes the scene.
    void ExpectSameAsReference(const GraphManager& manager, int searches, const std::string& stage) {
        const graphtest::Graph graph = Reference();
        const int count = static_cast<int>(nodes.size());
        for (int i = 0; i < searches; ++i) {
            const int start = Pick(count);
            const int goal = Pick(count);
            // Optional on both sides, so finding no path must agree too and is not mistaken for an
            // empty path.
            std::optional<std::vector<GraphNode*>> expected;
            if (auto path = graphtest::ListSearch(graph, start, goal)) {
                expected.emplace();
                for (int n : *path) {
                    expected->push_back(nodes[static_cast<size_t>(n)]);
                }
            }
            std::optional<std::vector<GraphNode*>> got;
            if (auto path =
                    manager.FindPath(nodes[static_cast<size_t>(start)], nodes[static_cast<size_t>(goal)])) {
                got.emplace();
                for (const auto& node : *path) {
                    got->push_back(node.getOrNull());
                }
            }
            // Compares node pointers, so a different path of equal length fails. A failed ASSERT
            // leaves only this helper, and the calling test goes on to its next stage.
            ASSERT_EQ(got, expected) << stage << ", search " << i;
        }
    }
};

TEST_F(GraphManagerRandomTest, PathsMatchTheListSearchNodeByNode) {
    engine::Transform& roads = engine::GameObject::Create("Roads").transform();
    roads.SetPositionAndRotation({3, 0, -2}, engine::Euler(0, 90, 0));
    for (int i = 0; i < 4; ++i) {
        engine::Transform& row = engine::GameObject::Create("Row").transform();
        row.SetParent(&roads, false);
        row.SetLocalPosition({0, 0, static_cast<float>(i)});
        rows.push_back(&row);
    }
    for (int i = 0; i < 60; ++i) {
        AddNode();
    }
    LinkRandomly(150);
    const GraphManager& manager = Manager({});
    ExpectSameAsReference(manager, 200, "authored");

    for (int round = 0; round < 5; ++round) {
        const std::string stage = "round " + std::to_string(round);
        LinkRandomly(20);
        for (int i = 0; i < 5; ++i) {
            GraphNode* a = nodes[static_cast<size_t>(Pick(static_cast<int>(nodes.size())))];
            GraphNode* b = nodes[static_cast<size_t>(Pick(static_cast<int>(nodes.size())))];
            a->RemoveNeighbor(b);
            a->AddNeighbor(nodes[static_cast<size_t>(Pick(static_cast<int>(nodes.size())))]);
        }
        ExpectSameAsReference(manager, 50, stage + ", lists changed");

        for (int i = 0; i < 6; ++i) {
            const size_t victim = static_cast<size_t>(Pick(static_cast<int>(nodes.size())));
            engine::Destroy(nodes[victim]->gameObject());
            nodes.erase(nodes.begin() + static_cast<std::ptrdiff_t>(victim));
        }
        engine::FrameLoop::RunFrame(1.0 / 60.0);
        ExpectSameAsReference(manager, 50, stage + ", waypoints destroyed");

        for (int i = 0; i < 6; ++i) {
            AddNode();
        }
        LinkRandomly(15);
        ExpectSameAsReference(manager, 50, stage + ", waypoints added");

        rows[static_cast<size_t>(Pick(static_cast<int>(rows.size())))]->SetLocalPosition(
            {static_cast<float>(Pick(3)), 0, static_cast<float>(Pick(5))});
        roads.Rotate({0, 45, 0});
        ExpectSameAsReference(manager, 50, stage + ", parents moved");

        nodes[static_cast<size_t>(Pick(static_cast<int>(nodes.size())))]->transform().SetLocalPosition(
            {static_cast<float>(Pick(4)), 0, static_cast<float>(Pick(4))});
        ExpectSameAsReference(manager, 50, stage + ", a waypoint moved");
    }
}

// Nodes are numbered from a table shared by the whole program, so the test compares indices with
// each other and with the count instead of expecting fixed numbers.
TEST_F(GraphManagerTest, IndicesStayDenseAsWaypointsComeAndGo) {
    GraphNode& a = Node("A", {0, 0, 0});
    GraphNode& b = Node("B", {1, 0, 0});
    GraphNode& c = Node("C", {2, 0, 0});
    const uint32_t count = GraphNode::IndexCount(); // earlier tests' freed indices are taken first
    for (GraphNode* node : {&a, &b, &c}) {
        EXPECT_LT(node->Index(), count);
        // The lookup must lead back to the same node, which also rules out two live nodes sharing
        // an index.
        EXPECT_EQ(GraphNode::AtIndex(node->Index()), node);
    }
    EXPECT_NE(a.Index(), b.Index());
    EXPECT_NE(b.Index(), c.Index());
    const uint32_t freed = b.Index();
    engine::Destroy(b.gameObject());
    engine::FrameLoop::RunFrame(1.0 / 60.0);
    // The slot is empty once the frame has destroyed B, and stays counted in the table until
    // another node takes it.
    EXPECT_EQ(GraphNode::AtIndex(freed), nullptr);
    GraphNode& d = Node("D", {3, 0, 0});
    EXPECT_EQ(d.Index(), freed); // takes the freed index instead of growing the table
    EXPECT_EQ(GraphNode::IndexCount(), count);
    a.SetNeighbors({&d});
    d.SetNeighbors({&c});
    const GraphManager& manager = Manager({});
    ASSERT_TRUE(manager.FindPath(&a, &c).has_value());
    // A, D and C: the node with the reused index works as a step in a path, and both ends are part
    // of the result.
    EXPECT_EQ(manager.FindPath(&a, &c)->size(), 3u);
}

} // namespace
