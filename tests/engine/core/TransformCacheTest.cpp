/*
 * Checks that the world values a Transform keeps between reads stay correct when anything above it
 * changes. The Fresh functions work out the matrix, rotation and scale from local values by
 * walking up the parents, and ExpectFresh compares them with what the Transform returns. The main
 * test applies a list of hierarchy changes to the same four objects, reading the matrices before
 * each change so that outdated values would show up. The last test covers reparenting and cloning
 * right after such a read.
 */
#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/core/Vector.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// World values walked up from the local ones, as if nothing were kept between reads.
glm::mat4 FreshMatrix(const Transform& t) {
    // Translation, then rotation, then scale: a point is scaled first and moved last. Another
    // order would give a different matrix.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), t.LocalPosition());
    local *= glm::mat4_cast(t.LocalRotation());
    local = glm::scale(local, t.LocalScale());
    return t.Parent() ? FreshMatrix(*t.Parent()) * local : local;
}
Quaternion FreshRotation(const Transform& t) {
    return t.Parent() ? FreshRotation(*t.Parent()) * t.LocalRotation() : t.LocalRotation();
}
// Multiplies the local scales axis by axis and ignores rotation, so under a turned and unevenly
// scaled parent it is not the exact scale held in the matrix.
Vector3 FreshScale(const Transform& t) {
    return t.Parent() ? FreshScale(*t.Parent()) * t.LocalScale() : t.LocalScale();
}

void ExpectFresh(const Transform& t, const std::string& step) {
    const glm::mat4 matrix = FreshMatrix(t);
    // glm stores matrices by column, and the fourth column holds the translation.
    const Vector3 position(matrix[3]);
    const std::string where = step + ": " + t.Name();
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            EXPECT_NEAR(t.LocalToWorldMatrix()[column][row], matrix[column][row], 1e-4f) << where;
            // Needs a matrix that can be inverted, so steps must not set a scale of zero on any
            // axis.
            EXPECT_NEAR(t.WorldToLocalMatrix()[column][row], glm::inverse(matrix)[column][row], 1e-4f)
                << where;
        }
    }
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(t.Position()[axis], position[axis], 1e-4f) << where;
        EXPECT_NEAR(t.LossyScale()[axis], FreshScale(t)[axis], 1e-4f) << where;
        EXPECT_NEAR(t.Forward()[axis], (FreshRotation(t) * Vectors::Forward)[axis], 1e-4f) << where;
    }
    // Three different components, so that swapped axes would show.
    const Vector3 probe(1.0f, 2.0f, 3.0f);
    // The w of 1 makes the translation apply to the point.
    const Vector3 there(matrix * glm::vec4(probe, 1.0f));
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(t.TransformPoint(probe)[axis], there[axis], 1e-3f) << where;
        EXPECT_NEAR(t.InverseTransformPoint(there)[axis], probe[axis], 1e-3f) << where;
    }
}

} // namespace

// Each step changes the hierarchy in one way; after it every object's world values (read before the
// step, so they were kept) must match a fresh walk up the parents.
TEST_F(EngineTest, KeptWorldValuesFollowEveryChangeAboveThem) {
    Transform& root = GameObject::Create("Root").transform();
    Transform& middle = GameObject::Create("Middle").transform();
    Transform& leaf = GameObject::Create("Leaf").transform();
    Transform& other = GameObject::Create("Other").transform();
    // Builds the chain root, middle, leaf; other stands apart as a second possible parent.
    middle.SetParent(&root, false);
    leaf.SetParent(&middle, false);
    middle.SetLocalPosition({1.0f, 0.0f, 0.0f});
    leaf.SetLocalPosition({0.0f, 0.0f, 2.0f});
    other.SetPosition({-4.0f, 1.0f, 0.0f});
    Transform* all[] = {&root, &middle, &leaf, &other};

    struct Step {
        std::string Name;
        std::function<void()> Change;
    };
    // The steps run in this order on the same objects, each starting from the pose the one before
    // it left. Moving or removing a step changes what the later ones test.
    const Step steps[] = {
        {"root moved",
         [&] {
             root.SetLocalPosition({3.0f, 0.0f, 1.0f});
         }},
        {"root turned",
         [&] {
             root.SetLocalRotation(AngleAxis(90.0f, Vectors::Up));
         }},
        {"root scaled",
         [&] {
             root.SetLocalScale({2.0f, 1.0f, 0.5f});
         }},
        {"middle turned about its own axes",
         [&] {
             middle.Rotate({0.0f, 30.0f, 0.0f});
         }},
        {"middle turned about the world",
         [&] {
             middle.Rotate({10.0f, 0.0f, 0.0f}, true);
         }},
        {"root set in world space",
         [&] {
             root.SetPositionAndRotation({0, 5, 0}, Euler(0, 45, 0));
         }},
        {"root translated",
         [&] {
             root.Translate({1.0f, 1.0f, 1.0f});
         }},
        {"root turned around a point",
         [&] {
             root.RotateAround({0, 0, 0}, Vectors::Up, 30.0f);
         }},
        {"root looks at a point",
         [&] {
             root.LookAt({10.0f, 0.0f, 10.0f});
         }},
        {"middle moved under another parent, world pose kept",
         [&] {
             // The world pose stays the same, so the local values have to be worked out again
             // against the new parent.
             middle.SetParent(&other, true);
         }},
        {"new parent moved",
         [&] {
             other.SetLocalPosition({7.0f, 0.0f, 7.0f});
         }},
        {"old parent moved (no longer above)",
         [&] {
             // Middle and leaf now hang under other, so this move must leave them where they are.
             root.SetLocalPosition({-9.0f, 0.0f, 0.0f});
         }},
        {"middle moved back, local values kept",
         [&] {
             // The reverse of the earlier move: local values stay, so the world pose of middle and
             // of leaf below it jumps.
             middle.SetParent(&root, false);
         }},
        {"leaf made a root",
         [&] {
             leaf.SetParent(nullptr);
         }},
        {"leaf put under the root directly",
         [&] {
             leaf.SetParent(&root, true);
         }},
        {"sibling order changed",
         [&] {
             leaf.SetSiblingIndex(0);
         }},
        {"leaf set in world space under a turned parent",
         [&] {
             // The parent is turned and scaled, so the local position has to be found through the
             // inverse of the parent's matrix.
             leaf.SetPosition({1.0f, 2.0f, 3.0f});
         }},
        {"root scaled unevenly again",
         [&] {
             root.SetLocalScale({0.25f, 1.0f, 3.0f});
         }},
    };
    for (const Step& step : steps) {
        // Without this read nothing might be kept, and a change that failed to mark old values as
        // outdated would go unnoticed.
        for (const Transform* t : all) {
            (void)t->LocalToWorldMatrix(); // fill what is kept
            (void)t->WorldToLocalMatrix();
        }
        step.Change();
        // Looks at all four objects, since a change to one also moves those below it and must not
        // disturb the others.
        for (const Transform* t : all) {
            ExpectFresh(*t, step.Name);
        }
    }
}

TEST_F(EngineTest, ReparentingKeepsTheWorldPoseReadBeforeIt) {
    Transform& a = GameObject::Create("A").transform();
    Transform& b = GameObject::Create("B").transform();
    Transform& child = GameObject::Create("Child").transform();
    a.SetPositionAndRotation({5.0f, 0.0f, 0.0f}, AngleAxis(90.0f, Vectors::Up));
    b.SetPosition({0.0f, 0.0f, -5.0f});
    b.SetLocalScale({2.0f, 2.0f, 2.0f});
    // Local values are kept here, so the child takes on the position and turn of a.
    child.SetParent(&a, false);
    child.SetLocalPosition({0.0f, 0.0f, 1.0f});
    // Reading the position makes the child work out its world values under a, just before it is
    // moved to b.
    const Vector3 before = child.Position();
    // b has scale 2 and no turn, so keeping the world position means storing half of the world
    // offset from b.
    child.SetParent(&b, true);
    ExpectFresh(child, "after the move");
    EXPECT_NEAR(child.Position().x, before.x, 1e-4f);
    EXPECT_NEAR(child.Position().z, before.z, 1e-4f);
    // A copy of a kept child starts from its template's world pose, not a stale one.
    b.SetLocalPosition({0.0f, 3.0f, 0.0f});
    // The child was at height 0 and moving b lifted it to 3, with no read in between. The copy
    // goes under a with its world pose kept, so an outdated pose would leave it at 0.
    GameObject& copy = GameObject::Instantiate(child.gameObject(), &a, true);
    ExpectFresh(copy.transform(), "copy");
    EXPECT_NEAR(copy.transform().Position().y, child.Position().y, 1e-4f);
}
