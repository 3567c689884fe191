/*
 * Tests that the element list built by CanvasLayout follows changes to canvases, rectangles,
 * scalers, groups and controls, although the layout keeps work from one build to the next. The
 * tests make a small tree with the helpers of UiTestSupport.h, change it, build again and compare
 * the order, corners or control of the elements. The pointer test goes through EventSystem and a
 * mouse source instead, because there the list kept from the last drawing decides what is hit. A
 * Destroy is followed by a frame, or by RemoveDestroyed, before the result is checked.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/MouseTouchSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/CanvasScaler.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using namespace engine::ui;
using namespace uitest;

namespace {

class LayoutCacheTest : public UiTest {};

std::string Names(const std::vector<UiElement>& elements) {
    std::vector<std::string> names;
    for (const UiElement& element : elements) {
        names.push_back(element.Target->gameObject().Name());
    }
    return Join(names);
}

// The layout keeps its walk of each canvas between builds; every change below must show in the
// next build as if it walked afresh.
TEST_F(LayoutCacheTest, EveryChangeOfTheTreesShowsInTheNextBuild) {
    // Only graphics enter the list, so plain, a bare rectangle, is missing until a step gives it
    // an Image. Within a canvas a parent comes before its children and siblings follow in their
    // order, which gives a1 a2 b1 at the start.
    Canvas& a = MakeCanvas("A");
    Canvas& b = MakeCanvas("B");
    Image& a1 = MakeImage("a1", a.transform(), {100, 100}, {10, 10});
    Image& a2 = MakeImage("a2", a1.transform(), {0, 0}, {10, 10});
    Image& b1 = MakeImage("b1", b.transform(), {300, 300}, {10, 10});
    RectTransform& plain = MakeRect("plain", a.transform(), {200, 200}, {10, 10});
    // Filled in by the step that adds the canvas. The steps after that one dereference it, so they
    // cannot be moved ahead of it.
    Canvas* c = nullptr;

    struct Step {
        std::string Name;
        std::function<void()> Change;
        std::string Expected;
    };
    // The steps share one tree and add up: each expected list starts from what the earlier steps
    // left. For example, a2 outlives the destruction of a1 because it was moved under b1 before.
    const Step steps[] = {
        {"as made", [] {}, "a1 a2 b1"},
        {"image added to an existing rectangle", [&] { plain.gameObject().AddComponent<Image>(); },
         "a1 a2 plain b1"},
        {"new object under a1",
         [&] {
             MakeImage("new", a1.transform(), {0, 0}, {5, 5});
         },
         "a1 a2 new plain b1"},
        {"moved to another canvas", [&] { a2.transform().SetParent(&b1.transform(), false); },
         "a1 new plain b1 a2"},
        {"sibling order changed", [&] { plain.transform().SetSiblingIndex(0); }, "plain a1 new b1 a2"},
        {"switched off", [&] { a1.gameObject().SetActive(false); }, "plain b1 a2"},
        {"switched on", [&] { a1.gameObject().SetActive(true); }, "plain a1 new b1 a2"},
        {"destroyed with its children",
         [&] {
             Destroy(a1.gameObject());
             Frames(1);
         },
         "plain b1 a2"},
        {"image destroyed alone",
         [&] {
             Destroy(*plain.gameObject().GetComponent<Image>());
             Frames(1);
         },
         "b1 a2"},
        {"canvas added",
         [&] {
             c = &MakeCanvas("C");
             MakeImage("c1", c->transform(), {0, 0}, {5, 5});
         },
         "b1 a2 c1"},
        {"canvas sorted first", [&] { c->SetSortingOrder(-1); }, "c1 b1 a2"},
        {"canvas put under a rectangle: an element of that canvas",
         [&] { c->transform().SetParent(&b1.transform(), false); }, "b1 a2 c1"},
        {"canvas destroyed",
         [&] {
             // By now C hangs under b1 and goes with B, while A holds only plain, which has lost
             // its Image. Nothing is left to draw, and Join gives an empty string.
             Destroy(b.gameObject());
             Frames(1);
         },
         ""},
    };
    for (const Step& step : steps) {
        // Building right before the change gives the layout a walk of the old tree to keep, so a
        // change it fails to notice shows as an outdated list in the second build.
        CanvasLayout::Build();
        step.Change();
        EXPECT_EQ(Names(CanvasLayout::Build()), step.Expected) << step.Name;
    }
}

TEST_F(LayoutCacheTest, AScalerAddedOrRemovedChangesTheCanvasSize) {
    Canvas& canvas = MakeCanvas();
    // Zero size with anchors at 0 and 1 makes the rectangle exactly as large as the canvas, so its
    // width tells the canvas size times the scale.
    RectTransform& full = MakeRect("full", canvas.transform(), {0, 0}, {0, 0});
    full.SetAnchorMin({0, 0});
    full.SetAnchorMax({1, 1});
    full.gameObject().AddComponent<Image>();
    auto width = [] {
        // Corner 0 is the bottom-left and corner 2 the top-right, so their x values differ by the
        // width in pixels.
        const UiElement& element = CanvasLayout::Build()[0];
        return element.Corners[2].x - element.Corners[0].x;
    };
    EXPECT_FLOAT_EQ(width(), 1000.0f);
    CanvasScaler& scaler = canvas.gameObject().AddComponent<CanvasScaler>();
    scaler.SetUiScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize);
    // At factor 2 the canvas is 1000 / 2 = 500 units wide, and 500 units of 2 pixels are 1000
    // pixels again. The pixel width alone cannot show that the scaler took effect, so Size is
    // checked as well.
    scaler.SetConstantScaleFactor(2.0f);
    EXPECT_FLOAT_EQ(width(), 1000.0f); // half as many units, each two pixels
    EXPECT_FLOAT_EQ(canvas.Size().x, 500.0f);
    Destroy(scaler);
    Frames(1);
    EXPECT_FLOAT_EQ(canvas.Size().x, 1000.0f);
    EXPECT_FLOAT_EQ(width(), 1000.0f);
}

// The pointer step hits the list drawn at the end of the previous frame (what the screen shows),
// and lays out anew when there was no drawing, the screen changed size or something came or went.
TEST_F(LayoutCacheTest, PointerStepHitsWhatWasDrawn) {
    // The image covers 75 to 125 on both axes and the mouse stays at (100, 100): over the image
    // there, off it once it is laid out at (600, 600).
    Canvas& canvas = MakeCanvas();
    Image& image = MakeImage("button", canvas.transform(), {100, 100}, {50, 50});
    MouseTouchSource mouse;
    Input::SetSource(&mouse);
    mouse.SetMousePosition({100, 100});
    auto pointerOver = [&] {
        Frames(1);
        return EventSystem::Instance().IsPointerOverUi();
    };
    EXPECT_TRUE(pointerOver());

    CanvasLayout::BuildForDrawing();
    image.rectTransform().SetAnchoredPosition({600, 600}); // moved after the picture was drawn
    // A drawn list serves one frame only. The first call still hits at (100, 100); the second has
    // no drawing before it and finds the image at (600, 600).
    EXPECT_TRUE(pointerOver()) << "hits where it was drawn";
    EXPECT_FALSE(pointerOver()) << "no drawing since: laid out anew";

    image.rectTransform().SetAnchoredPosition({100, 100});
    CanvasLayout::BuildForDrawing();
    Screen::SetSize(1000, 2000);
    // Moved after the drawing, so a hit test on the drawn list would still answer true. False
    // shows that the new screen size made the layout run again.
    image.rectTransform().SetAnchoredPosition({600, 600});
    EXPECT_FALSE(pointerOver()) << "screen changed size: laid out anew";

    image.rectTransform().SetAnchoredPosition({100, 100});
    CanvasLayout::BuildForDrawing();
    // The removal is done by hand and not through Frames, so the next pointer step is the first to
    // meet a list whose target is gone. The image reference must not be used from here on.
    Destroy(image.gameObject());
    SceneManager::GetActiveScene().RemoveDestroyed(); // gone between the drawing and the next frame
    EXPECT_FALSE(pointerOver()) << "the drawn list names a destroyed graphic: laid out anew";
    // The mouse is a local that dies before TearDown resets the input, so the pointer to it is
    // withdrawn here.
    Input::SetSource(nullptr);
}

} // namespace

namespace {

// Each element names the control on its object and whether the groups at and above it (also above
// the canvas) let it interact, so a front-end tints it without looking anything up.
TEST_F(LayoutCacheTest, ElementsNameTheirControlAndWhetherTheirGroupsAllowIt) {
    GameObject& holder = GameObject::Create("Holder");
    CanvasGroup& outer = holder.AddComponent<CanvasGroup>();
    Canvas& canvas = MakeCanvas();
    // Puts a group above the canvas, so the search for groups must not stop at the canvas object.
    canvas.transform().SetParent(&holder.transform(), false);
    Image& image = MakeImage("button", canvas.transform(), {100, 100}, {50, 50});
    EXPECT_EQ(CanvasLayout::Build()[0].Control, nullptr);
    Button& button = image.gameObject().AddComponent<Button>();
    EXPECT_EQ(CanvasLayout::Build()[0].Control, &button);
    EXPECT_TRUE(CanvasLayout::Build()[0].GroupsInteractable);
    outer.SetInteractable(false);
    EXPECT_FALSE(CanvasLayout::Build()[0].GroupsInteractable);
    // The flag must agree with the button's own answer, or a front-end would tint it one way while
    // it reacts another.
    EXPECT_EQ(CanvasLayout::Build()[0].GroupsInteractable, button.IsInteractable());
    // Allowed again, so that the next false can come only from the group on the button's own
    // object.
    outer.SetInteractable(true);
    CanvasGroup& own = image.gameObject().AddComponent<CanvasGroup>();
    own.SetInteractable(false);
    EXPECT_FALSE(CanvasLayout::Build()[0].GroupsInteractable);
    // Only the component goes and the image stays, so the element is still listed and its control
    // must fall back to null.
    Destroy(button);
    Frames(1);
    EXPECT_EQ(CanvasLayout::Build()[0].Control, nullptr);
}

} // namespace
