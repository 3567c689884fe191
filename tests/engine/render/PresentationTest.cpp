/*
 * Checks presentation components through their public interface: the world bounds of mesh shapes
 * and ray tests against boxes, the points and material of a line renderer, the remembered
 * parameters of an animator and the play time of a particle effect. Each test builds its own
 * objects on the shared engine fixture and compares them with numbers worked out by hand. Only the
 * particle test runs frames, because its effect ends by elapsed time.
 */
#include <functional>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshShape.h"
#include "engine/render/UiParticleEffect.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class PresentationTest : public EngineTest {};

// Rotation and scale leave rounding errors, so vectors are compared part by part with a tolerance.
void ExpectVec(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(PresentationTest, ShapeBoundsFollowTheTransformAndPickAlongARay) {
    GameObject& object = GameObject::Create("House");
    object.transform().SetPosition({5, 0, 0});
    object.transform().SetLocalScale({2, 2, 2});
    MeshShape& shape = object.AddComponent<MeshShape>();
    shape.SetSize({2, 4, 2});
    shape.SetCenter({0, 2, 0});
    // Size and centre are local and the transform scales both. The centre lands at (5, 4, 0) and
    // the half extents become (2, 4, 2), which gives x 3 to 7, y 0 to 8 and z -2 to 2.
    Bounds bounds = shape.WorldBounds();
    ExpectVec(bounds.Min(), {3, 0, -2});
    ExpectVec(bounds.Max(), {7, 8, 2});

    // A quarter turn swaps the x and z extents of a long box.
    object.transform().SetLocalScale({1, 1, 1});
    object.transform().SetRotation(Euler(0, 90, 0));
    shape.SetSize({4, 1, 2});
    shape.SetCenter({0, 0, 0});
    ExpectVec(shape.WorldBounds().Size(), {2, 1, 4});

    // A plane has no thickness: the y size of 1 set above must not show in its bounds.
    shape.SetShape(ShapeKind::Plane);
    EXPECT_NEAR(shape.WorldBounds().Size().y, 0.0f, 1e-5f);

    Bounds box = Bounds::FromMinMax({-1, -1, 4}, {1, 1, 6});
    // A hit ahead cannot give a negative distance, so the check for 4 also proves that the call
    // wrote its result.
    float distance = -1.0f;
    EXPECT_TRUE(box.IntersectRay(Ray{{0, 0, 0}, {0, 0, 1}}, distance));
    EXPECT_NEAR(distance, 4.0f, 1e-5f);
    EXPECT_FALSE(box.IntersectRay(Ray{{0, 0, 0}, {0, 0, -1}}, distance)) << "behind the origin";
    EXPECT_FALSE(box.IntersectRay(Ray{{0, 2, 0}, {0, 0, 1}}, distance)) << "passes above";
    // The ray would leave the box after 1 unit, but a start inside counts as a hit at distance 0.
    EXPECT_TRUE(box.IntersectRay(Ray{{0, 0, 5}, {1, 0, 0}}, distance));
    EXPECT_EQ(distance, 0.0f) << "starts inside";
}

// Bounds are kept between raycasts; each change below (of the shape, its object or a parent) must
// show in the next read.
TEST_F(PresentationTest, KeptShapeBoundsFollowEveryChange) {
    // Three levels, so that a change two levels up has to reach the shape.
    Transform& district = GameObject::Create("District").transform();
    Transform& street = GameObject::Create("Street").transform();
    street.SetParent(&district, false);
    GameObject& object = GameObject::Create("House");
    object.transform().SetParent(&street, false);
    MeshShape& shape = object.AddComponent<MeshShape>();
    struct Step {
        const char* Name;
        std::function<void()> Change;
        Vector3 Min;
        Vector3 Max;
    };
    // The steps build on each other, so their order matters. At "size changed" the object stands
    // at world y 2 (local 1 times the street's scale 2) and the height is 2 times 2, which gives y
    // 0 to 4. The last step keeps the local position, so y is 1 plus the centre's 1, with no
    // scale.
    const Step steps[] = {
        {"as made", [] {}, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"grandparent moved",
         [&] {
             district.SetLocalPosition({10, 0, 0});
         },
         {9.5f, -0.5f, -0.5f},
         {10.5f, 0.5f, 0.5f}},
        {"parent scaled",
         [&] {
             street.SetLocalScale({2, 2, 2});
         },
         {9, -1, -1},
         {11, 1, 1}},
        {"own object moved",
         [&] {
             object.transform().SetLocalPosition({0, 1, 0});
         },
         {9, 1, -1},
         {11, 3, 1}},
        {"size changed",
         [&] {
             shape.SetSize({1, 2, 1});
         },
         {9, 0, -1},
         {11, 4, 1}},
        {"centre changed",
         [&] {
             shape.SetCenter({0, 1, 0});
         },
         {9, 2, -1},
         {11, 6, 1}},
        {"made a plane", [&] { shape.SetShape(ShapeKind::Plane); }, {9, 4, -1}, {11, 4, 1}},
        {"moved out from under its parents",
         [&] { object.transform().SetParent(nullptr, false); },
         {-0.5f, 2.0f, -0.5f},
         {0.5f, 2.0f, 0.5f}},
    };
    // Reading the bounds before each change makes sure there is a kept value to go stale; without
    // that read a missed update could pass unnoticed.
    for (const Step& step : steps) {
        (void)shape.WorldBounds();
        step.Change();
        SCOPED_TRACE(step.Name);
        ExpectVec(shape.WorldBounds().Min(), step.Min);
        ExpectVec(shape.WorldBounds().Max(), step.Max);
    }
}

TEST_F(PresentationTest, LineRendererKeepsWorldPointsAndItsOwnMaterial) {
    GameObject& object = GameObject::Create("Route");
    object.transform().SetPosition({10, 0, 0});
    LineRenderer& line = object.AddComponent<LineRenderer>();
    line.SetPositions({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    EXPECT_EQ(line.PositionCount(), 3);
    ExpectVec(line.WorldPosition(1), {2, 0, 0});
    // The stored point stays (2, 0, 0); only its reading changes. Taken as local to the object at
    // x 10 it becomes 12.
    line.SetUseWorldSpace(false);
    ExpectVec(line.WorldPosition(1), {12, 0, 0});

    line.SetPositionCount(2);
    line.SetPosition(1, {7, 7, 7});
    ExpectVec(line.GetPosition(1), {7, 7, 7});
    {
        // With two points left, indexes 2 and -1 are both out of range. The write changes nothing,
        // the read gives zero, and together they log two entries.
        ScopedLogCapture capture;
        line.SetPosition(2, {1, 1, 1});
        ExpectVec(line.GetPosition(-1), {0, 0, 0});
        EXPECT_EQ(capture.Sink().Entries().size(), 2u);
    }
    EXPECT_EQ(line.PositionCount(), 2);

    LineRenderer& copy = Instantiate(line);
    EXPECT_EQ(LineRenderer::All().size(), 2u);
    // Colouring the copy must leave the original white, so the two may not share one material.
    copy.Material().SetColor(Colors::Cyan);
    EXPECT_EQ(line.Material().Color(), Colors::White);
    EXPECT_EQ(copy.Material().Color(), Colors::Cyan);
}

TEST_F(PresentationTest, AnimatorParametersAreKeptOnAnInactiveObject) {
    GameObject& truck = GameObject::Create("Truck");
    Animator& animator = truck.AddComponent<Animator>();
    // Switched off first, so that every parameter call below reaches an inactive object.
    truck.SetActive(false);
    animator.SetTrigger("Spawn");
    animator.SetTrigger("Spawn");
    animator.SetBool("Move", true);
    EXPECT_TRUE(animator.GetBool("Move"));
    EXPECT_FALSE(animator.GetBool("Unknown"));
    // The count grows with each SetTrigger, while pending is a single flag: two sets count 2 but
    // can be consumed once.
    EXPECT_EQ(animator.TriggerCount("Spawn"), 2);
    EXPECT_TRUE(animator.ConsumeTrigger("Spawn"));
    EXPECT_FALSE(animator.ConsumeTrigger("Spawn")) << "a trigger is shown once";
    animator.SetTrigger("Show");
    // A reset clears the pending flag and leaves the count, which records that the trigger was
    // set.
    animator.ResetTrigger("Show");
    EXPECT_FALSE(animator.IsTriggerPending("Show"));
    EXPECT_EQ(animator.TriggerCount("Show"), 1);
}

TEST_F(PresentationTest, ParticleEffectPlaysForItsDurationOfUnscaledTime) {
    UiParticleEffect& effect = GameObject::Create("Burst").AddComponent<UiParticleEffect>();
    EXPECT_FALSE(effect.IsPlaying());
    effect.SetDuration(0.25f);
    effect.Play();
    EXPECT_TRUE(effect.IsPlaying());
    EXPECT_EQ(effect.PlayCount(), 1);
    // The effect is still playing after two frames' worth of time (0.2 s) and passes its 0.25 s in
    // the third.
    Frames(3); // 0.3 s
    EXPECT_FALSE(effect.IsPlaying());
    Destroy(effect.gameObject());
    // A frame runs first, so that a destruction put off until the frame's end has taken place.
    Frames(1);
    EXPECT_TRUE(UiParticleEffect::All().empty());
}

} // namespace
