/*
 * Checks a Camera on a screen of 1000 by 500 pixels: world points to pixels, pixels back to rays,
 * the choice of the main camera, and the limits on the field of view. The projection tests place a
 * camera and compare its answers with values worked out by hand or with its own inverse. The tests
 * of Camera::Main change tags and active states, and use a component that asks for the camera
 * while it wakes, because the answer must not depend on which of the two wakes first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class CameraTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Needs the engine set up first. Twice as wide as high, this size gives the aspect of 2
        // that the expected pixels rest on.
        Screen::SetSize(1000, 500);
    }
    void TearDown() override {
        Screen::Reset();
        EngineTest::TearDown();
    }
    // The camera belongs to its GameObject, so the reference is good only until that object is
    // destroyed.
    Camera& MakeCamera(Vector3 position, Quaternion rotation, float fov = 60.0f) {
        GameObject& object = GameObject::Create("Camera");
        object.transform().SetPositionAndRotation(position, rotation);
        Camera& camera = object.AddComponent<Camera>();
        camera.SetFieldOfView(fov);
        return camera;
    }
};

// Half of the default 60 degree vertical view. At depth d the screen reaches d * Tan30 up and
// down, and twice that to each side.
constexpr float Tan30 = 0.57735027f;

TEST_F(CameraTest, WorldToScreenGivesPixelsFromBottomLeftAndDepth) {
    struct Case {
        const char* name;
        Vector3 cameraPosition;
        Quaternion cameraRotation;
        Vector3 world;
        Vector3 expected;
    };
    // Pixels follow from the share of the half width. In the sideways case 5 * Tan30 is half of 10
    // * Tan30, so x is 500 + 250 = 750, and the depth stays 5 because it is measured along the
    // view axis. Behind the camera the divisor is negative: 10 * Tan30 over -20 * Tan30 is -0.5,
    // so x is 500 - 250 = 250.
    const Case cases[] = {
        {"centre", {0, 0, 0}, QuaternionIdentity(), {0, 0, 10}, {500, 250, 10}},
        {"top edge", {0, 0, 0}, QuaternionIdentity(), {0, 10 * Tan30, 10}, {500, 500, 10}},
        {"bottom-left corner", {0, 0, 0}, QuaternionIdentity(), {-20 * Tan30, -10 * Tan30, 10}, {0, 0, 10}},
        {"depth ignores sideways offset", {0, 0, 0}, QuaternionIdentity(), {5 * Tan30, 0, 5}, {750, 250, 5}},
        {"moved camera", {3, 2, -10}, QuaternionIdentity(), {3, 2, 0}, {500, 250, 10}},
        {"turned to +x", {0, 0, 0}, Euler(0, 90, 0), {10, 0, 0}, {500, 250, 10}},
        {"looking down", {0, 10, 0}, Euler(90, 0, 0), {0, 0, 0}, {500, 250, 10}},
        {"behind: negative depth", {0, 0, 0}, QuaternionIdentity(), {0, 0, -4}, {500, 250, -4}},
        // Behind the camera the projection is mirrored: a point to the right lands left of centre.
        {"behind and right", {0, 0, 0}, QuaternionIdentity(), {10 * Tan30, 0, -10}, {250, 250, -10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Camera& camera = MakeCamera(c.cameraPosition, c.cameraRotation);
        Vector3 screen = camera.WorldToScreenPoint(c.world);
        EXPECT_NEAR(screen.x, c.expected.x, 0.05f);
        EXPECT_NEAR(screen.y, c.expected.y, 0.05f);
        EXPECT_NEAR(screen.z, c.expected.z, 1e-4f);
        Destroy(camera.gameObject());
        // Lets the destruction take effect before the next case makes its own camera.
        Frames(1);
    }
}

TEST_F(CameraTest, ScreenPointToRayGoesBackThroughTheSamePixel) {
    Camera& camera = MakeCamera({2, 8, -6}, Euler(40, 25, 0), 35.0f);
    const Vector2 pixels[] = {{500, 250}, {0, 0}, {1000, 500}, {137, 402}};
    for (Vector2 pixel : pixels) {
        Ray ray = camera.ScreenPointToRay(pixel);
        EXPECT_NEAR(Magnitude(ray.Direction), 1.0f, 1e-5f);
        // Two distances show that the ray as a whole, not just one point of it, projects onto the
        // pixel.
        for (float distance : {1.0f, 25.0f}) {
            Vector3 back = camera.WorldToScreenPoint(ray.GetPoint(distance));
            EXPECT_NEAR(back.x, pixel.x, 0.05f);
            EXPECT_NEAR(back.y, pixel.y, 0.05f);
            EXPECT_GT(back.z, 0.0f);
        }
    }
    // The ray starts on the near plane.
    Ray centre = camera.ScreenPointToRay(Vector2(500, 250));
    // Depth is measured along the view axis, so the origin's depth equals the near plane distance.
    EXPECT_NEAR(camera.WorldToScreenPoint(centre.Origin).z, camera.NearClipPlane(), 1e-4f);
}

TEST_F(CameraTest, MainIsTheFirstActiveTaggedCameraElseTheFirstActive) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& plain = MakeCamera({0, 0, 0}, QuaternionIdentity());
    Camera& tagged = MakeCamera({0, 0, 0}, QuaternionIdentity());
    // With no tag set, the camera made first wins; below, the tag outweighs that order until the
    // tagged object is inactive.
    EXPECT_EQ(Camera::Main(), &plain);
    tagged.SetMainTag(true);
    EXPECT_EQ(Camera::Main(), &tagged);
    tagged.gameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), &plain);
    plain.gameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    // Made active again so that the null at the end comes from the destruction and not from being
    // inactive.
    tagged.gameObject().SetActive(true);
    Destroy(tagged.gameObject());
    Frames(1);
    EXPECT_EQ(Camera::Main(), nullptr);
}

// Asks for the main camera when it wakes, as the factory panel and the unlock tooltips do.
class AsksAtWake : public Component {
public:
    Camera* SeenAtWake = nullptr;
    // Tells a component that never woke from one that woke and found no camera, as both leave
    // SeenAtWake null.
    bool Woke = false;

protected:
    void Awake() override {
        Woke = true;
        SeenAtWake = Camera::Main();
    }
};

TEST_F(CameraTest, AComponentWakingBeforeTheCameraInItsSceneFindsIt) {
    // Filled in by the builder through captured references, so they must outlive the load and are
    // read only after it.
    AsksAtWake* asker = nullptr;
    Camera* main = nullptr;
    Camera* hidden = nullptr;
    SceneManager::SetBuildList({"Town"});
    SceneManager::RegisterBuilder("Town", [&](Scene& scene) {
        // The asker stands first; an untagged camera and an inactive tagged one before the main.
        asker = &GameObject::Create("Panel", scene).AddComponent<AsksAtWake>();
        GameObject& plainObject = GameObject::Create("Plain camera", scene);
        plainObject.AddComponent<Camera>();
        GameObject& hiddenObject = GameObject::Create("Hidden camera", scene);
        hidden = &hiddenObject.AddComponent<Camera>();
        hidden->SetMainTag(true);
        hiddenObject.SetActive(false);
        main = &GameObject::Create("Main camera", scene).AddComponent<Camera>();
        main->SetMainTag(true);
    });
    SceneManager::LoadScene("Town");
    Frames(1);
    ASSERT_NE(asker, nullptr);
    EXPECT_TRUE(asker->Woke);
    EXPECT_FALSE(main == nullptr);
    // The main camera's object is made after the asker's, so the search has to reach cameras that
    // have not woken yet.
    EXPECT_EQ(asker->SeenAtWake, main);
    EXPECT_EQ(Camera::Main(), main);
}

TEST_F(CameraTest, AnUntaggedCameraNotYetWokenIsFoundWhenItIsTheOnlyOne) {
    GameObject& root = GameObject::Create("Root");
    // Under an inactive root the components are added without waking, which leaves the order of
    // waking to the activation below.
    root.SetActive(false);
    GameObject& panel = GameObject::Create("Panel");
    panel.transform().SetParent(&root.transform());
    auto& asker = panel.AddComponent<AsksAtWake>();
    GameObject& cameraObject = GameObject::Create("Camera");
    cameraObject.transform().SetParent(&root.transform());
    Camera& camera = cameraObject.AddComponent<Camera>();
    // The camera's own object was not switched off, but an inactive parent is enough to rule it
    // out.
    EXPECT_EQ(Camera::Main(), nullptr);
    // Activation wakes the panel before the camera.
    root.SetActive(true);
    // Found although its own Awake had not run when the panel asked.
    EXPECT_EQ(asker.SeenAtWake, &camera);
}

TEST_F(CameraTest, FieldOfViewStaysInsideAUsableRangeAndAspectFollowsTheScreen) {
    Camera& camera = MakeCamera({0, 0, 0}, QuaternionIdentity());
    // Values outside 1 to 179 degrees are pulled to the nearer end, so 0 gives 1 and 500 gives
    // 179.
    camera.SetFieldOfView(0.0f);
    EXPECT_EQ(camera.FieldOfView(), 1.0f);
    camera.SetFieldOfView(500.0f);
    EXPECT_EQ(camera.FieldOfView(), 179.0f);
    EXPECT_FLOAT_EQ(camera.Aspect(), 2.0f);
    // The aspect follows the present screen size, not the one at creation: 500 / 1000 = 0.5.
    Screen::SetSize(500, 1000);
    EXPECT_FLOAT_EQ(camera.Aspect(), 0.5f);
}

} // namespace
