/*
 * Checks transform rotation, parenting and the free vector and quaternion helpers against
 * hand-computed poses. Positions and directions go through ExpectNear, because float rotations do
 * not land exactly on the axes. EXPECT_EQ is kept for results that must be exact, such as a zero
 * vector or the identity rotation. The expected values fix the convention: forward is +z, right is
 * +x, and a positive angle about up turns forward to right.
 */
#include <gtest/gtest.h>

#include "engine/core/Vector.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {
// The tolerance applies to each component separately, not to the length of the difference.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
} // namespace

TEST_F(EngineTest, RotateAroundTurnsForwardToRightForPositiveAngleAboutUp) {
    Transform& t = GameObject::Create("T").transform();
    t.SetPosition({0.0f, 0.0f, 1.0f});
    // The pivot is the origin, so the offset (0, 0, 1) turns to (1, 0, 0). The object's own axes
    // must turn with it, not just its position.
    t.RotateAround({0.0f, 0.0f, 0.0f}, Vectors::Up, 90.0f);
    ExpectNear(t.Position(), {1.0f, 0.0f, 0.0f});
    ExpectNear(t.Forward(), {1.0f, 0.0f, 0.0f});
    ExpectNear(t.Right(), {0.0f, 0.0f, -1.0f});
    // About a point off the origin.
    t.SetPosition({5.0f, 0.0f, 3.0f});
    // The offset from the pivot is (0, 0, 1). It turns to (1, 0, 0), and adding the pivot back
    // gives (6, 0, 2).
    t.RotateAround({5.0f, 0.0f, 2.0f}, Vectors::Up, 90.0f);
    ExpectNear(t.Position(), {6.0f, 0.0f, 2.0f});
    ExpectNear(AngleAxis(90.0f, Vectors::Up) * Vectors::Forward, Vectors::Right);
    ExpectNear(Euler(0.0f, 90.0f, 0.0f) * Vectors::Forward, Vectors::Right);
}

TEST_F(EngineTest, SetParentKeepsWorldPoseOrLocalValues) {
    Transform& parent = GameObject::Create("Parent").transform();
    parent.SetPosition({10.0f, 0.0f, 0.0f});
    parent.SetRotation(AngleAxis(90.0f, Vectors::Up));
    parent.SetLocalScale({2.0f, 2.0f, 2.0f});

    Transform& stays = GameObject::Create("Stays").transform();
    stays.SetPosition({1.0f, 2.0f, 3.0f});
    // With true the world pose is kept, so the local values must absorb the parent's offset, turn
    // and scale.
    stays.SetParent(&parent, true);
    ExpectNear(stays.Position(), {1.0f, 2.0f, 3.0f});
    ExpectNear(stays.Forward(), Vectors::Forward);
    ExpectNear(stays.LossyScale(), Vectors::One);
    ExpectNear(stays.LocalPosition(), parent.InverseTransformPoint({1.0f, 2.0f, 3.0f}));

    Transform& keeps = GameObject::Create("Keeps").transform();
    keeps.SetPosition({0.0f, 0.0f, 1.0f});
    keeps.SetParent(&parent, false);
    ExpectNear(keeps.LocalPosition(), {0.0f, 0.0f, 1.0f});
    ExpectNear(keeps.Position(), {12.0f, 0.0f, 0.0f}); // 1 forward, scaled by 2, turned to +x

    EXPECT_EQ(parent.ChildCount(), 2);
    EXPECT_EQ(&parent.GetChild(1), &keeps);
    // stays is already a child of parent, so this would close a loop in the hierarchy.
    EXPECT_THROW(parent.SetParent(&stays), InvalidOperation);
    EXPECT_THROW(parent.GetChild(2), std::out_of_range);
    stays.SetParent(nullptr);
    ExpectNear(stays.Position(), {1.0f, 2.0f, 3.0f});
    EXPECT_EQ(parent.ChildCount(), 1);
}

TEST_F(EngineTest, LookRotationAndVectorHelpers) {
    ExpectNear(LookRotation({1.0f, 0.0f, 0.0f}) * Vectors::Forward, Vectors::Right);
    ExpectNear(LookRotation({0.0f, 0.0f, -2.0f}) * Vectors::Up, Vectors::Up);
    // Straight up with world up: still points where asked.
    ExpectNear(LookRotation({0.0f, 3.0f, 0.0f}) * Vectors::Forward, Vectors::Up);
    Quaternion zero = LookRotation(Vectors::Zero);
    EXPECT_EQ(zero, QuaternionIdentity());

    // The vector is not zero, but it is too short to give a direction, so the result is exactly
    // zero.
    EXPECT_EQ(Normalize({1e-6f, 0.0f, 0.0f}), Vectors::Zero);
    ExpectNear(Normalize({0.0f, 3.0f, 4.0f}), {0.0f, 0.6f, 0.8f});
    EXPECT_EQ(MoveTowards(Vector3{0, 0, 0}, Vector3{0, 0, 1}, 5.0f), (Vector3{0, 0, 1}))
        << "never overshoots";
    ExpectNear(MoveTowards(Vector3{0, 0, 0}, Vector3{0, 0, 10}, 2.5f), {0.0f, 0.0f, 2.5f});
    EXPECT_FLOAT_EQ(Distance(Vector3{1, 2, 3}, Vector3{4, 6, 3}), 5.0f);
    // A factor of 1.5 is held at 1, so the result stops at the end point.
    ExpectNear(Lerp(Vector3{0, 0, 0}, Vector3{2, 2, 2}, 1.5f), {2.0f, 2.0f, 2.0f});
}
