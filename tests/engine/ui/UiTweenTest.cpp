#include "engine/tween/TargetTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using namespace engine::ui;
using namespace uitest;

namespace {

class UiTweenTest : public UiTest {
protected:
    void TearDown() override {
        tween::TweenManager::Instance().Reset();
        UiTest::TearDown();
    }
};

// A press that shrinks a bottom-left-pivoted button towards its centre, then the release that
// kills it halfway and springs back: anchored position, scale and group alpha through the tween
// templates, all on one target identity.
TEST_F(UiTweenTest, TweensDriveAnchoredPositionScaleAndGroupAlpha) {
    Transform& canvas = MakeCanvas().transform();
    RectTransform& rect = MakeRect("Button", canvas, {100, 100}, {200, 100});
    rect.SetPivot({0, 0});
    rect.SetAnchoredPosition({100, 100});
    CanvasGroup& group = rect.gameObject().AddComponent<CanvasGroup>();
    Ref<RectTransform> target(rect);

    tween::Scale(target, Vector3(0.95f), 0.2f);
    tween::AnchorPos(target, Vector2(100 + 0.5f * 200 * 0.05f, 100 + 0.5f * 100 * 0.05f), 0.2f);
    tween::Fade(Ref<CanvasGroup>(group), 0.0f, 0.2f);
    Frames(3); // 0.3 s: all done
    EXPECT_NEAR(rect.LocalScale().x, 0.95f, 1e-5f);
    EXPECT_NEAR(rect.AnchoredPosition().x, 105.0f, 1e-4f);
    EXPECT_NEAR(rect.AnchoredPosition().y, 102.5f, 1e-4f);
    EXPECT_EQ(group.Alpha(), 0.0f);
    // The shrunken button's centre stays where it was.
    Vector2 centre = rect.ScreenRect().Center();
    EXPECT_NEAR(centre.x, 200.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 150.0f, 1e-3f);

    tween::Scale(target, Vector3(1.0f), 0.2f);
    tween::AnchorPos(target, Vector2(100, 100), 0.2f);
    Frames(1);
    EXPECT_TRUE(tween::IsTweening(target));
    EXPECT_EQ(tween::KillTarget(target), 2) << "scale and anchored position share the rectangle's identity";
    Frames(2);
    EXPECT_LT(rect.LocalScale().x, 1.0f);
    EXPECT_GT(rect.AnchoredPosition().x, 100.0f);
}

} // namespace
