/*
 * Checks the list of drawable elements that CanvasLayout::Build makes from the canvases: its order
 * from back to front and the group alpha of each entry. HitTest answers from the same ordering and
 * returns the element drawn last at a point. Tests set up canvases, call Build and compare object
 * names, so a change to the scene needs another Build before the next query.
 */
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using namespace engine::ui;
using namespace uitest;

namespace {

class DrawOrderTest : public UiTest {};

// Names come from the owning object, so an object with two graphics appears twice.
std::string Names(const std::vector<UiElement>& elements) {
    std::vector<std::string> names;
    for (const UiElement& element : elements) {
        names.push_back(element.Target->gameObject().Name());
    }
    return Join(names);
}

TEST_F(DrawOrderTest, CanvasesDrawInModeAndSortingOrderAndChildrenOverParents) {
    Canvas& top = MakeCanvas("Top");
    top.SetSortingOrder(5);
    Canvas& world = MakeCanvas("World");
    // The render mode outranks the sorting order: this canvas is drawn first, beneath the others,
    // despite its 100 against Top's 5.
    world.SetRenderMode(RenderMode::ScreenSpaceCamera);
    world.SetSortingOrder(100);
    Canvas& base = MakeCanvas("Base");
    MakeImage("top", top.transform(), {500, 500}, {10, 10});
    MakeImage("world", world.transform(), {500, 500}, {10, 10});
    Image& panel = MakeImage("panel", base.transform(), {500, 500}, {10, 10});
    MakeImage("child", panel.transform(), {0, 0}, {10, 10});
    MakeImage("sibling", base.transform(), {500, 500}, {10, 10});
    Image& hidden = MakeImage("hidden", base.transform(), {500, 500}, {10, 10});
    hidden.gameObject().SetActive(false);

    EXPECT_EQ(Names(CanvasLayout::Build()), "world panel child sibling top");
    EXPECT_EQ(CanvasLayout::HitTest({500, 500})->Target->gameObject().Name(), "top");
    top.gameObject().SetActive(false);
    // The layout is built again so that the hit test sees Top switched off. The sibling then wins
    // over the panel because it comes later under the same parent.
    CanvasLayout::Build();
    EXPECT_EQ(CanvasLayout::HitTest({500, 500})->Target->gameObject().Name(), "sibling");
}

TEST_F(DrawOrderTest, GroupAlphaMultipliesDownTheSubtree) {
    Canvas& canvas = MakeCanvas();
    RectTransform& outer = MakeRect("outer", canvas.transform(), {500, 500}, {100, 100});
    CanvasGroup& outerGroup = outer.gameObject().AddComponent<CanvasGroup>();
    outerGroup.SetAlpha(0.5f);
    Image& own = outer.gameObject().AddComponent<Image>();
    // Has a group but no graphic, so it gets no entry of its own and yet passes its alpha down:
    // 0.5 * 0.5 = 0.25 for the object inside.
    RectTransform& inner = MakeRect("inner", outer.transform(), {50, 50}, {10, 10});
    inner.gameObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    MakeImage("deep", inner.transform(), {5, 5}, {4, 4}).gameObject().AddComponent<Text>();
    MakeImage("beside", canvas.transform(), {100, 100}, {4, 4});

    const auto& elements = CanvasLayout::Build();
    ASSERT_EQ(Names(elements), "outer deep deep beside");
    EXPECT_EQ(elements[0].Target, &own);
    EXPECT_FLOAT_EQ(elements[0].GroupAlpha, 0.5f);
    EXPECT_FLOAT_EQ(elements[1].GroupAlpha, 0.25f);
    EXPECT_FLOAT_EQ(elements[2].GroupAlpha, 0.25f) << "the image and the text on one object";
    EXPECT_FLOAT_EQ(elements[3].GroupAlpha, 1.0f);

    // Alpha is clamped to 1 when set, so a group cannot brighten its subtree.
    outerGroup.SetAlpha(2.0f);
    EXPECT_EQ(outerGroup.Alpha(), 1.0f);
    outerGroup.SetAlpha(0.0f);
    // Entry 1 is the deep image: the outer 0 wipes out the inner 0.5, but the entry stays in the
    // list.
    EXPECT_EQ(CanvasLayout::Build()[1].GroupAlpha, 0.0f) << "listed, so a front-end can skip it";
}

} // namespace
