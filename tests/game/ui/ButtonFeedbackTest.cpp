/*
 * Checks how a button responds to pointers, in two parts that share the scene fixture. The scaler
 * tests build a button in code and either call the pointer handlers directly or send scripted
 * touches, then let frames pass and read the scale and position. The click tests load a small
 * scene from text and look at whether an audio source starts when a switched-off button is
 * pressed. Both parts depend on time: an effect shows only after frames have run, so each check
 * follows a wait.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/ScriptedTouchSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/Scripts/UI/ButtonClickScaler.h"
#include "game/Scripts/UI/InactiveButtonClickHandler.h"
#include "tests/game/ui/GameSceneFixture.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// Holds one scaler and one reusable event, so a test can drive the handlers without a touch or a
// hit test.
class ButtonClickScalerTest : public GameSceneTest {
protected:
    // A 200 x 100 button at (500, 500) of the canvas, with the given pivot and a resting scale of 2.
    engine::ui::RectTransform& MakeButton(Vector2 pivot) {
        // Every call makes a new canvas and button, so a test that loops over cases leaves the
        // earlier ones in the scene.
        engine::GameObject& canvas = engine::GameObject::Create("Canvas");
        canvas.AddComponent<engine::ui::Canvas>();
        engine::GameObject& object = engine::GameObject::Create("Button");
        object.transform().SetParent(&canvas.transform(), false);
        auto& rect = object.AddComponent<engine::ui::RectTransform>();
        // With both anchors in the bottom-left corner, the anchored position is simply the pivot's
        // place on the canvas, and the size delta is the full size.
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({0, 0});
        rect.SetPivot(pivot);
        rect.SetSizeDelta({200, 100});
        rect.SetAnchoredPosition({500, 500});
        rect.SetLocalScale({2, 2, 2});
        object.AddComponent<engine::ui::Image>();
        // Added last on purpose: the scaler takes its resting scale and position when it wakes, so
        // both must already be set on the rectangle.
        _scaler = &object.AddComponent<ButtonClickScaler>();
        return rect;
    }
    void Down() { _scaler->OnPointerDown(_data); }
    void Up() { _scaler->OnPointerUp(_data); }
    void Exit() { _scaler->OnPointerExit(_data); }

    // Points at the scaler of the latest MakeButton call and is null before the first, so Down, Up
    // and Exit need a button made first.
    ButtonClickScaler* _scaler = nullptr;
    engine::ui::PointerEventData _data;
};

TEST_F(ButtonClickScalerTest, APressShrinksTheButtonTowardsItsCentreWhateverItsPivot) {
    struct Case {
        Vector2 Pivot;
        Vector2 Pressed;
    };
    // Off-centre pivots move by (0.5 x size x 0.05) per axis the other way, so the centre stays.
    for (const Case& test : {Case{{0.5f, 0.5f}, {500.0f, 500.0f}}, Case{{0.0f, 0.0f}, {505.0f, 502.5f}},
                             Case{{1.0f, 0.0f}, {495.0f, 502.5f}}}) {
        // The expected numbers for pivot (0, 0) are 500 + 0.5 x 200 x 0.05 = 505 across and 500 +
        // 0.5 x 100 x 0.05 = 502.5 up. Pivot (1, 0) turns the sign of x and gives 495. The scale
        // goes from 2 to 2 x 0.95 = 1.9 whatever the pivot.
        engine::ui::RectTransform& rect = MakeButton(test.Pivot);
        Down();
        // A quarter second is 15 frames, enough for the press to finish, so the checks see end
        // values and not a point on the way.
        Seconds(0.25);
        EXPECT_NEAR(rect.LocalScale().x, 1.9f, 1e-5f);
        EXPECT_NEAR(rect.LocalScale().z, 1.9f, 1e-5f);
        EXPECT_NEAR(rect.AnchoredPosition().x, test.Pressed.x, 1e-3f) << test.Pivot.x;
        EXPECT_NEAR(rect.AnchoredPosition().y, test.Pressed.y, 1e-3f) << test.Pivot.y;

        Up();
        Seconds(0.25);
        EXPECT_NEAR(rect.LocalScale().x, 2.0f, 1e-5f);
        EXPECT_NEAR(rect.AnchoredPosition().x, 500.0f, 1e-3f);
        EXPECT_NEAR(rect.AnchoredPosition().y, 500.0f, 1e-3f);
    }
}

TEST_F(ButtonClickScalerTest, TheReleaseOvershootsAndAPressDuringItAimsAtTheRestingValues) {
    engine::ui::RectTransform& rect = MakeButton({0.0f, 0.0f});
    Down();
    Seconds(0.25);
    Up();
    float largest = 0.0f;
    // Eight frames are about 0.13 s. The scale is sampled after each one because the overshoot is
    // a passing peak that a single reading at the end would miss.
    for (int i = 0; i < 8; ++i) {
        Frames(1);
        largest = std::max(largest, rect.LocalScale().x);
    }
    EXPECT_GT(largest, 2.0f) << "an out-back release passes the resting size before settling";

    // Pressed again half way back: from where it stands to the same pressed target.
    Down();
    // The result must equal that of a press from rest. Had the second press taken the
    // half-released values as its base, the scale would miss 1.9 and the position 505.
    Seconds(0.25);
    EXPECT_NEAR(rect.LocalScale().x, 1.9f, 1e-5f);
    EXPECT_NEAR(rect.AnchoredPosition().x, 505.0f, 1e-3f);
}

TEST_F(ButtonClickScalerTest, SlidingOffRestoresAndTheRestingPlaceIsTheOneItWokeWith) {
    engine::ui::RectTransform& rect = MakeButton({0.5f, 0.5f});
    // A layout moves it after the scaler woke.
    rect.SetAnchoredPosition({300, 300});
    // Three frames are too few to finish the press, so the exit interrupts it half way.
    Down();
    Frames(3);
    Exit();
    Seconds(0.25);
    // The release comes after the exit has already restored the button and must leave it at rest.
    Up();
    Seconds(0.25);
    EXPECT_NEAR(rect.LocalScale().x, 2.0f, 1e-5f);
    // The button returns to 500, not to the 300 it was moved to, because the place stored at wake
    // is the target. Code that moves such a button later has to reckon with this.
    EXPECT_NEAR(rect.AnchoredPosition().x, 500.0f, 1e-3f);
    EXPECT_NEAR(rect.AnchoredPosition().y, 500.0f, 1e-3f);
}

TEST_F(ButtonClickScalerTest, TouchesPressAndReleaseTheButtonThroughTheEventSystem) {
    engine::ui::RectTransform& rect = MakeButton({0.5f, 0.5f});
    engine::ScriptedTouchSource& touches = Touches();

    // The finger stays down for 16 frames (a quarter second) at each place.
    auto hold = [&](Vector2 at) {
        for (int i = 0; i < 16; ++i) {
            // The touch is scripted anew for each frame, so a held finger needs one Down entry per
            // frame.
            touches.Frame().Down(0, at);
            Frames(1);
        }
    };
    hold({500, 500});
    EXPECT_NEAR(rect.LocalScale().x, 1.9f, 1e-5f);
    // Sliding off the button restores it while the finger is still down.
    hold({900, 1500});
    EXPECT_NEAR(rect.LocalScale().x, 2.0f, 1e-5f);
    // The finger lifts outside the button. At scale 2 with a centred pivot the button spans 300 to
    // 700 across and 400 to 600 up, so (900, 1500) is well clear of it.
    touches.Frame().Up(0, {900, 1500});
    Seconds(0.25);
    EXPECT_NEAR(rect.LocalScale().x, 2.0f, 1e-5f);
}

// A button whose handler plays a click clip on its own source.
const char* const ClickScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Buy", "components": [
      {"type": "Image"},
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [200, 100],
       "anchoredPosition": [300, 300]},
      {"type": "Button"},
      {"type": "ButtonClickScaler"},
      {"type": "AudioSource", "clip": "Click"},
      {"type": "InactiveButtonClickHandler", "_soundOutput": "Canvas/Buy", "_button": "Canvas/Buy"}]},
    {"name": "Mute", "components": [
      {"type": "Image"},
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [200, 100],
       "anchoredPosition": [700, 300]},
      {"type": "Button", "interactable": false},
      {"type": "AudioSource"},
      {"type": "InactiveButtonClickHandler", "_soundOutput": "Canvas/Mute", "_button": "Canvas/Mute"}]}]}
]})";

// Loads both buttons from scene text, so references such as _soundOutput are resolved by path as
// in a scene file.
class InactiveButtonClickTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        // The lookup must be registered before the scene opens, since the source names its clip
        // there. A name other than Click yields null.
        _registry.RegisterNamedObjects<engine::AudioClip>(
            [this](std::string_view name) { return name == "Click" ? _clip.get() : nullptr; });
        AddScene("City", ClickScene);
        engine::SceneManager::SetBuildList({"City"});
        Open("City");
        Frames(1);
    }
    // Down and up fall in separate frames, so the event system sees a press and then a release.
    void Press(Vector2 at) {
        Touches().Frame().Down(0, at);
        Frames(1);
        Touches().Frame().Up(0, at);
        Frames(1);
    }

    // The fixture owns the clip; the lookup in SetUp hands out only the raw pointer.
    std::shared_ptr<engine::AudioClip> _clip =
        engine::AudioClip::Create("Click", std::vector<float>(8000, 0.25f), 8000);
};

TEST_F(InactiveButtonClickTest, OnlyASwitchedOffButtonWithAClipClicks) {
    auto& buy = Get<engine::ui::Button>("Buy");
    auto& source = Get<engine::AudioSource>("Buy");

    Press({300, 300});
    EXPECT_FALSE(source.IsPlaying()) << "an interactable button plays nothing";

    buy.SetInteractable(false);
    Press({300, 300});
    EXPECT_TRUE(source.IsPlaying());
    // Press runs two frames, about 0.03 s, so a time under 0.1 means playback began with this
    // press.
    EXPECT_LT(source.Time(), 0.1f) << "played from the start";
    // The press still scaled the switched-off button (the release is under way).
    EXPECT_NE(Get<engine::ui::RectTransform>("Buy").LocalScale().x, 1.0f);

    // No clip on its source: nothing, and no error.
    engine::ScopedLogCapture log;
    // This button is switched off too, so the empty source is the one thing that keeps it silent.
    Press({700, 300});
    EXPECT_FALSE(Get<engine::AudioSource>("Mute").IsPlaying());
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 0);

    // A destroyed button counts as not set.
    source.Stop();
    // The frame after Destroy lets the removal take effect before the handler looks at its
    // reference. Stopping the source first keeps the earlier click from being mistaken for a new
    // one.
    engine::Destroy(buy);
    Frames(1);
    // The handler is called directly, so the result does not depend on how touches are routed once
    // the Button is gone.
    Get<Marrowick::Stonequay::UI::InactiveButtonClickHandler>("Buy").OnPointerDown(
        *std::make_unique<engine::ui::PointerEventData>());
    EXPECT_FALSE(source.IsPlaying());
}

} // namespace
