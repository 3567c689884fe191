#include "game/Scripts/Core/GraphManager.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace {

using engine::Ref;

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
        object.SetActive(false);
        GraphManager& manager = object.AddComponent<GraphManager>();
        manager.SetNodes(std::move(nodes));
        object.SetActive(true);
        return manager;
    }
};

TEST_F(GraphManagerTest, NearestNodeIsTheFirstOfEquallyNearNodes) {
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
        EXPECT_EQ(manager.GetNearestNode(c.Position).getOrNull(), c.Expected);
    }
}

TEST_F(GraphManagerTest, WakeCollectsActiveNodesOnlyWhenTheListIsEmpty) {
    GraphNode& a = Node("A", {0, 0, 0});
    GraphNode& b = Node("B", {5, 0, 0});
    Node("Off", {1, 0, 0}).gameObject().SetActive(false);

    const GraphManager& found = Manager({});
    ASSERT_EQ(found.Nodes().size(), 2u);
    EXPECT_EQ(found.Nodes()[0].getOrNull(), &a);
    EXPECT_EQ(found.Nodes()[1].getOrNull(), &b);

    // An authored list stays as it is; a node missing from it is never the nearest.
    const GraphManager& authored = Manager({&b});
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

    auto names = [](const std::optional<std::vector<Ref<GraphNode>>>& path) {
        std::string text = path ? "" : "none";
        for (const auto& node : path.value_or(std::vector<Ref<GraphNode>>{})) {
            text += node->gameObject().Name();
        }
        return text;
    };
    EXPECT_EQ(names(manager.FindPath(&a, &c)), "ABC");
    EXPECT_EQ(names(manager.FindPath(&c, &a)), "none");
    EXPECT_EQ(names(manager.FindPath(&b, &b)), "B");
    EXPECT_EQ(names(manager.FindPath(&a, &island)), "none");
    EXPECT_EQ(names(manager.FindPath(nullptr, &a)), "none");

    engine::Destroy(c.gameObject());
    engine::FrameLoop::RunFrame(1.0 / 60.0);
    EXPECT_EQ(names(manager.FindPath(&a, Ref<GraphNode>())), "none");
    EXPECT_EQ(manager.GetNearestNode({2, 0, 0})->gameObject().Name(), "B"); // a destroyed node is skipped
}

TEST_F(GraphManagerTest, AuthoringLinksBothWaysOnce) {
    engine::GameObject& roads = engine::GameObject::Create("Roads");
    GraphNode& a = Node("A", {1, 0, 0});
    GraphNode& b = Node("B", {2, 0, 0});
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

    b.RemoveNeighbor(&a);
    b.RemoveNeighbor(nullptr);
    EXPECT_TRUE(a.Neighbors().empty());
    EXPECT_TRUE(b.Neighbors().empty());

    a.CreateNeighbor();
    ASSERT_EQ(roads.transform().ChildCount(), 3);
    engine::Transform& point = roads.transform().GetChild(2);
    EXPECT_EQ(point.gameObject().Name(), "Point 2");
    EXPECT_EQ(point.Position(), a.transform().Position());
    auto* created = point.gameObject().GetComponent<GraphNode>();
    ASSERT_NE(created, nullptr);
    ASSERT_EQ(a.Neighbors().size(), 1u);
    EXPECT_EQ(a.Neighbors()[0].getOrNull(), created);
    EXPECT_EQ(created->Neighbors()[0].getOrNull(), &a);
}

} // namespace
