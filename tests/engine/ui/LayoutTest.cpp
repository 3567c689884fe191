/*
 * Tests where rectangles land on the screen and how points are carried between world, screen and
 * rectangle. Expected values are worked out by hand from anchors, pivot, size and scale, in canvas
 * units that the canvas scale turns into pixels counted from the bottom-left. Rectangles are read
 * back through ScreenRect, and the placement test compares them with the list from CanvasLayout
 * too. Further tests cover the scale factor itself, points seen through a camera, and the filled
 * part of an image in its local units.
 */
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransformUtility.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using namespace engine::ui;
using namespace uitest;

namespace {

class LayoutTest : public UiTest {};

// X and Y are the lower left corner. A failure is reported at these lines and not at the caller's,
// so callers that loop over cases add a SCOPED_TRACE.
void ExpectRect(Rect actual, Rect expected) {
    EXPECT_NEAR(actual.X, expected.X, 1e-3f);
    EXPECT_NEAR(actual.Y, expected.Y, 1e-3f);
    EXPECT_NEAR(actual.Width, expected.Width, 1e-3f);
    EXPECT_NEAR(actual.Height, expected.Height, 1e-3f);
}

// Gives a canvas whose scale follows from the reference: with 500 x 500 on the 1000 x 1000 screen
// it is 1000 / 500 = 2. Sync comes after the reference is set, because callers read ScreenRect
// before any layout build.
Canvas& ScaledCanvas(Vector2 reference) {
    Canvas& canvas = MakeCanvas();
    canvas.gameObject().AddComponent<CanvasScaler>().SetReferenceResolution(reference);
    canvas.Sync();
    return canvas;
}

TEST_F(LayoutTest, AnchorsPivotAndSizePlaceRectanglesOnTheScreen) {
    // A 500 x 500 reference on a 1000 x 1000 screen: 2 pixels per canvas unit.
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
        float scale;
        Rect screen;
    };
    // Where the anchors coincide, sizeDelta is the size itself; where they are apart, it is added
    // to the span between them. With margins the width is 500 - 100 = 400 units or 800 pixels, and
    // the centred pivot leaves 50 units or 100 pixels on each side. In the top-right case the
    // pivot lies at 500 - 10 = 490 units or 980 pixels, so a width of 200 pixels starts at 780.
    const Case cases[] = {
        {"centred default", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {100, 100}, {0, 0}, 1, {400, 400, 200, 200}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {50, 20}, {10, 5}, 1, {20, 10, 100, 40}},
        {"top-right corner, pivot top-right",
         {1, 1},
         {1, 1},
         {1, 1},
         {100, 50},
         {-10, -10},
         1,
         {780, 880, 200, 100}},
        {"stretched over the parent", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, 1, {0, 0, 1000, 1000}},
        {"stretched with margins", {0, 0}, {1, 1}, {.5f, .5f}, {-100, -50}, {0, 0}, 1, {100, 50, 800, 900}},
        {"stretched off-centre pivot", {0, 0}, {1, 1}, {0, 0}, {-100, -50}, {0, 0}, 1, {0, 0, 800, 900}},
        {"top bar", {0, 1}, {1, 1}, {.5f, 1}, {0, 80}, {0, 0}, 1, {0, 840, 1000, 160}},
        {"scaled about its pivot",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {100, 100},
         {0, 0},
         .5f,
         {450, 450, 100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the canvas of the case before; otherwise the layout would list its image too and
        // the check for a single element would fail.
        FrameLoop::Reset();
        Canvas& canvas = ScaledCanvas({500, 500});
        GameObject& object = GameObject::Create("Element");
        object.transform().SetParent(&canvas.transform(), false);
        RectTransform& rect = object.AddComponent<RectTransform>();
        rect.SetAnchorMin(c.anchorMin);
        rect.SetAnchorMax(c.anchorMax);
        rect.SetPivot(c.pivot);
        rect.SetSizeDelta(c.sizeDelta);
        rect.SetAnchoredPosition(c.anchoredPosition);
        rect.SetLocalScale(Vector3(c.scale));
        ExpectRect(rect.ScreenRect(), c.screen);
        EXPECT_NEAR(rect.AnchoredPosition().x, c.anchoredPosition.x, 1e-4f);

        // The layout pass agrees with the rectangle's own answer.
        Image& image = object.AddComponent<Image>();
        const auto& elements = CanvasLayout::Build();
        ASSERT_EQ(elements.size(), 1u);
        EXPECT_EQ(elements[0].Target, &image);
        // Corner 0 holds the left edge and corner 2 the top edge, so these two checks fix opposite
        // corners of the rectangle.
        EXPECT_NEAR(elements[0].Corners[0].x, c.screen.X, 1e-3f);
        EXPECT_NEAR(elements[0].Corners[2].y, c.screen.Y + c.screen.Height, 1e-3f);
    }
}

TEST_F(LayoutTest, NestedRectanglesFollowTheirParentAndKeepAnchoredPositionsOnANewScreen) {
    Canvas& canvas = ScaledCanvas({500, 500});
    RectTransform& panel = MakeRect("Panel", canvas.transform(), {0, 0}, {-100, -50});
    panel.SetAnchorMin({0, 0});
    panel.SetAnchorMax({1, 1});
    panel.SetAnchoredPosition({0, 0});
    // Anchored to the panel's lower left corner with its pivot there as well, the child starts
    // exactly where the panel starts.
    RectTransform& child = MakeRect("Child", panel.transform(), {0, 0}, {10, 10});
    child.SetPivot({0, 0});
    ExpectRect(panel.ScreenRect(), {100, 50, 800, 900});
    ExpectRect(child.ScreenRect(), {100, 50, 20, 20});

    // A wider screen: the panel stretches, the child stays at its anchor.
    Screen::SetSize(2000, 1000);
    CanvasLayout::Build(); // 2 px per unit still (width-matched would be 4: match defaults to width)
    float scale = canvas.ScaleFactor();
    // Only the width counts at the default match: 2000 / 500 = 4. The canvas is then 500 x 250
    // units, so the panel is 400 x 200 units and starts at (200, 100) pixels.
    EXPECT_FLOAT_EQ(scale, 4.0f);
    Rect wide = panel.ScreenRect();
    EXPECT_NEAR(wide.X, 50 * scale, 1e-3f);
    EXPECT_NEAR(wide.Width, 2000 - 100 * scale, 1e-3f);
    ExpectRect(child.ScreenRect(), {wide.X, wide.Y, 10 * scale, 10 * scale});
    EXPECT_EQ(child.AnchoredPosition(), Vector2(0, 0));

    // Moving the Transform directly is taken over as the new anchored position.
    child.transform().SetLocalPosition(child.transform().LocalPosition() + Vector3(7, 3, 0));
    EXPECT_EQ(child.AnchoredPosition(), Vector2(7, 3));
    Screen::SetSize(1000, 1000);
    CanvasLayout::Build();
    EXPECT_EQ(child.AnchoredPosition(), Vector2(7, 3));
    ExpectRect(child.ScreenRect(), {100 + 14, 50 + 6, 20, 20});
}

TEST_F(LayoutTest, ScalerBlendsWidthAndHeightRatios) {
    struct Case {
        Vector2 screen;
        float match;
        float expected;
    };
    // Match 0 takes the width ratio, 540 / 1080 = 0.5, and match 1 the height ratio, 1080 / 1920 =
    // 0.5625. Halfway, the ratios 1 and 0.5625 give their geometric mean, 0.75, where a plain
    // average would give 0.78125. When both ratios are 2, the match makes no difference.
    const Case cases[] = {{{540, 960}, 0, .5f},
                          {{1080, 1080}, 0, 1},
                          {{1080, 1080}, 1, .5625f},
                          {{1080, 1080}, .5f, .75f},
                          {{2160, 3840}, .3f, 2}};
    // No canvas is needed here, since ScaleFactorFor gets the screen size as an argument.
    CanvasScaler& scaler = GameObject::Create("Scaler").AddComponent<CanvasScaler>();
    scaler.SetReferenceResolution({1080, 1920});
    for (const Case& c : cases) {
        scaler.SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(scaler.ScaleFactorFor(c.screen), c.expected, 1e-5f);
    }
    scaler.SetReferenceResolution({0, 0});
    EXPECT_EQ(scaler.ScaleFactorFor({1000, 1000}), 1.0f) << "a broken reference does not scale";
    // The zero reference is still set, which shows that the constant mode uses neither it nor the
    // screen size.
    scaler.SetUiScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize);
    scaler.SetConstantScaleFactor(1.5f);
    EXPECT_EQ(scaler.ScaleFactorFor({1000, 1000}), 1.5f);
}

TEST_F(LayoutTest, AWorldPointAnchorsAPanelThroughScreenAndCanvasPoints) {
    GameObject& cameraObject = GameObject::Create("Camera");
    cameraObject.transform().SetPositionAndRotation({0, 20, -20}, Euler(45, 0, 0));
    Camera& camera = cameraObject.AddComponent<Camera>();
    Canvas& canvas = ScaledCanvas({500, 500});
    RectTransform& canvasRect = *canvas.gameObject().GetComponent<RectTransform>();
    RectTransform& root = MakeRect("Root", canvas.transform(), {0, 0}, {80, 40});
    // Anchored at the canvas centre, so that the local point can be used as the local position
    // unchanged.
    root.SetAnchorMin({.5f, .5f});
    root.SetAnchorMax({.5f, .5f});

    const Vector3 points[] = {{0, 0, 0}, {6, 5, 3}, {-8, 0, 10}};
    for (Vector3 world : points) {
        Vector3 screen = camera.WorldToScreenPoint(world);
        ASSERT_GT(screen.z, 0.0f);
        // For a rectangle on the canvas the answer must be the same with and without a camera.
        const Camera* cameras[] = {nullptr, &camera};
        for (const Camera* withCamera : cameras) {
            // Starts from a value that the call has to overwrite.
            Vector2 local(-1, -1);
            ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(canvasRect, Vector2(screen),
                                                                                 withCamera, local));
            // The pivot is in the middle of the rectangle, so placing it at the local point must
            // bring the rectangle's centre back to the screen point. This closes the circle from
            // world to screen to canvas to screen.
            root.SetLocalPosition(Vector3(local, 0));
            Vector2 centre = root.ScreenRect().Center();
            EXPECT_NEAR(centre.x, screen.x, 1e-2f);
            EXPECT_NEAR(centre.y, screen.y, 1e-2f);
        }
        Vector2 direct = RectTransformUtility::WorldToScreenPoint(&camera, world);
        EXPECT_NEAR(direct.x, screen.x, 1e-3f);
    }
    // The camera stands at (0, 20, -20) and looks down at the origin; this point lies just as far
    // behind it, and its depth is negative.
    EXPECT_LT(camera.WorldToScreenPoint({0, 40, -40}).z, 0.0f) << "behind the camera";
    // Without a camera, x and y pass through as they are and z is dropped.
    EXPECT_EQ(RectTransformUtility::WorldToScreenPoint(nullptr, {3, 4, 5}), Vector2(3, 4));

    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(root, root.ScreenRect().Center()));
    // A zero scale cannot be inverted, so the call must return false and leave the output as it
    // was.
    root.SetLocalScale({0, 0, 0});
    Vector2 untouched(9, 9);
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(root, {1, 1}, nullptr, untouched));
    EXPECT_EQ(untouched, Vector2(9, 9));
}

TEST_F(LayoutTest, ARectangleInTheWorldIsMetByTheCameraRay) {
    GameObject& cameraObject = GameObject::Create("Camera");
    cameraObject.transform().SetPosition({0, 0, -10});
    Camera& camera = cameraObject.AddComponent<Camera>();
    GameObject& sign = GameObject::Create("Sign");
    sign.transform().SetPosition({1, 2, 5});
    RectTransform& rect = sign.AddComponent<RectTransform>();
    // The point lies in the sign's plane, 0.5 right of and 0.25 above its position at (1, 2, 5).
    // The sign is neither turned nor scaled, so the local point is that same offset.
    Vector3 screen = camera.WorldToScreenPoint({1.5f, 2.25f, 5});
    Vector2 local;
    ASSERT_TRUE(
        RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, Vector2(screen), &camera, local));
    EXPECT_NEAR(local.x, 0.5f, 1e-3f);
    EXPECT_NEAR(local.y, 0.25f, 1e-3f);
    // Turned edge-on, its plane holds the ray through the screen centre: no point to give.
    sign.transform().SetRotation(Euler(0, 90, 0));
    // The sign stands at x = 1 and its plane is now x = 1, while the ray through (500, 500) runs
    // along x = 0. The two are parallel and have no crossing.
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, {500, 500}, &camera, local));
    // Behind the camera: the ray never meets it.
    sign.transform().SetRotation(QuaternionIdentity());
    sign.transform().SetPosition({0, 0, -20});
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, {500, 500}, &camera, local));
}

} // namespace

namespace {

TEST_F(LayoutTest, AFilledImageShowsItsFillAmountOfTheWidth) {
    Transform& canvas = MakeCanvas().transform();
    Image& bar = MakeImage("Bar", canvas, {500, 500}, {200, 20});
    // FilledRect is in local units around the pivot: 200 x 20 about the centre starts at (-100,
    // -10), wherever the image stands on the canvas.
    ExpectRect(bar.FilledRect(), {-100, -10, 200, 20});
    bar.SetType(Image::ImageType::Filled);
    struct Case {
        float amount;
        float stored;
    };
    // A progress of 0/0 is not a number: it shows as empty rather than poisoning the drawing.
    const Case cases[] = {{0.25f, 0.25f}, {1.5f, 1.0f}, {-2.0f, 0.0f}, {std::nanf(""), 0.0f}};
    for (const Case& c : cases) {
        bar.SetFillAmount(c.amount);
        // The amount is clamped when it is set. A value that is not a number fails every
        // comparison, so a plain clamp could let it through, and this check would then fail
        // because it equals nothing.
        EXPECT_EQ(bar.FillAmount(), c.stored);
        ExpectRect(bar.FilledRect(), {-100, -10, 200 * c.stored, 20});
    }
    bar.SetFillAmount(0.25f);
    bar.SetFillOrigin(Image::OriginHorizontal::Right);
    // A quarter of 200 is 50 wide; filled from the right edge at 100, it starts at 50.
    ExpectRect(bar.FilledRect(), {50, -10, 50, 20});
}

} // namespace
