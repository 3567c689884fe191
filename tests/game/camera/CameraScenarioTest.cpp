// Camera behaviour that needs more than an end state: the glide's course, the turn's pivot under
// uneven frames, the awaited flight, the block over running work, missing or misplaced cameras,
// the mouse variant and the editor fields.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/async/Task.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/MouseTouchSource.h"
#include "engine/render/Screen.h"
#include "engine/tween/Ease.h"
#include "tests/game/camera/CameraRigFixture.h"

namespace camera_test {
namespace {

using Marrowick::Stonequay::Utils::ICameraMover;

constexpr float Tan30 = 0.57735027f;

int Warnings(const engine::CapturingLogSink& log, const std::string& text) {
    int count = 0;
    for (const engine::LogEntry& entry : log.Entries()) {
        if (entry.Level == engine::LogLevel::Warning && entry.Message.find(text) != std::string::npos) {
            ++count;
        }
    }
    return count;
}

void ExpectFinite(Vector3 v) {
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z))
        << v.x << " " << v.y << " " << v.z;
}

// A fast one-finger flick: one moved frame of `pixels` to the right, released where it stopped.
void Flick(engine::ScriptedTouchSource& touches, float pixels) {
    touches.Frame().Down(0, {500, 500});
    touches.Frame().Down(0, {500 + pixels, 500});
    touches.Frame().Up(0, {500 + pixels, 500});
}

class CameraScenario : public CameraRigTest {};

TEST_F(CameraScenario, GlideSlowsWithAnOutQuadEaseForHalfASecond) {
    Open();
    Flick(Touches(), 10.0f); // 320 px/s
    Frames(3 + 24);

    ASSERT_EQ(signals.size(), 1u + 16u);   // the drag, then one per glide step over 0.5 s
    EXPECT_FLOAT_EQ(signals[0].x, Home.x); // a drag's signal goes out before the rig moves
    float x = Home.x - 1.0f;               // after the drag itself
    for (size_t i = 1; i < signals.size(); ++i) {
        const float t = static_cast<float>(i) / 16.0f;
        const float speed = 320.0f * (1.0f - engine::tween::Evaluate(engine::tween::Ease::OutQuad, t));
        x -= speed * static_cast<float>(Step) * 0.1f;
        EXPECT_NEAR(signals[i].x, x, 1e-4f) << "glide step " << i;
        EXPECT_FLOAT_EQ(signals[i].z, Home.z); // along the drag only
    }
    EXPECT_FLOAT_EQ(RigPosition().x, signals.back().x);
}

TEST_F(CameraScenario, GlideSignalsOnlyAfterTheClamp) {
    Open({-4.0f, 20.0f, 5.0f});
    Flick(Touches(), 5.0f); // the drag leaves the rig at -4.5; the glide would carry it to -6.9
    Frames(3 + 24);

    ASSERT_EQ(signals.size(), 17u);
    for (const Vector3& at : signals) {
        EXPECT_GE(at.x, -5.0f);
    }
    EXPECT_FLOAT_EQ(RigPosition().x, -5.0f);
}

TEST_F(CameraScenario, ATouchStopsTheGlideWhereItStands) {
    Open();
    Flick(Touches(), 10.0f);
    Frames(3 + 3); // four glide steps (the first in the release frame)
    const Vector3 stopped = RigPosition();
    Touches().Frame().Down(1, {300, 300});
    Touches().Frame().Down(1, {300, 300});
    Frames(2 + 20);

    EXPECT_EQ(signals.size(), 1u + 4u);
    EXPECT_EQ(RigPosition(), stopped);
}

TEST_F(CameraScenario, ReleaseInAPausedGameStartsNoGlide) {
    Open();
    engine::Time::SetTimeScale(0.0f);
    Touches().Frame().Down(0, {500, 500});
    Touches().Frame().Down(0, {520, 500}); // no scaled time passes: no speed to measure
    Touches().Frame().Up(0, {520, 500});
    Frames(3 + 5);
    engine::Time::SetTimeScale(1.0f);
    Frames(24);

    ExpectFinite(RigPosition());
    EXPECT_FLOAT_EQ(RigPosition().x, Home.x - 2.0f); // the drag itself still pans
    EXPECT_EQ(signals.size(), 1u);
}

TEST_F(CameraScenario, GlideRunsOnBehindABlockAndTheBlockKeepsThePinchState) {
    Open();
    Pair(Touches().Frame(), 500); // tracking begins at spread 200
    Touches().Frame().Up(0, {400, 1000}).Up(1, {600, 1000});
    Flick(Touches(), 10.0f);
    Frames(2 + 3);
    ASSERT_EQ(signals.size(), 1u + 1u + 1u); // the lift frame, the drag, the first glide step

    InputBlocker::BlockCamera();
    Touches().Frame().Down(0, {500, 500});
    Touches().Frame().Down(0, {400, 500}); // a drag that is not read
    Frames(2 + 20);
    EXPECT_EQ(signals.size(), 3u + 15u); // the glide's remaining steps, nothing from the drag
    const Vector3 afterGlide = RigPosition();

    // Two fingers while blocked, lifted while blocked: the tracking is neither reset nor renewed.
    Pair(Touches().Frame(), 500);
    Pair(Touches().Frame(), 500, 1000);
    Touches().Frame();
    Frames(3);
    InputBlocker::UnblockCamera();
    Pair(Touches().Frame(), 500, 400); // compared with the pair from before the block: zooms at once
    Frames(1);
    EXPECT_EQ(RigPosition(), afterGlide);
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 12.0f - 200 * 0.005f);
    EXPECT_EQ(signals.size(), 18u + 1u);
}

TEST_F(CameraScenario, PanDistanceIgnoresFrameTimeAndFieldOfView) {
    Open();
    Frames(1);
    camera->SetFieldOfView(5.0f);
    Touches().Frame().Down(0, {500, 500});
    Touches().Frame().Down(0, {510, 500});
    Touches().Frame().Down(0, {520, 500});
    Touches().Frame().Down(0, {520, 500});
    for (double step : {0.2, 0.005, 0.1, 0.02}) {
        engine::FrameLoop::RunFrame(step);
    }
    EXPECT_FLOAT_EQ(RigPosition().x, Home.x - 2.0f);
}

TEST_F(CameraScenario, QuarterTurnPivotsOnTheGroundAtTheCentreWhateverTheFrameTimes) {
    Open();
    Frames(1);
    const Vector3 centre = GroundAtCentre();
    Pair(Touches().Frame(), 500);
    Pair(Touches().Frame(), 900);
    Frames(2); // the turn starts in the second frame
    for (double step : {0.07, 0.013, 0.2, 0.0, 0.05}) {
        engine::FrameLoop::RunFrame(step);
    }

    EXPECT_NEAR(Yaw(), 90.0f, 1e-3f);
    EXPECT_NEAR(GroundAtCentre().x, centre.x, 1e-4f);
    EXPECT_NEAR(GroundAtCentre().z, centre.z, 1e-4f);
    const Vector3 onScreen = camera->WorldToScreenPoint(centre);
    EXPECT_NEAR(onScreen.x, engine::Screen::Width() / 2.0f, 0.01f);
    EXPECT_NEAR(onScreen.y, engine::Screen::Height() / 2.0f, 0.01f);
    EXPECT_FLOAT_EQ(RigPosition().y, Home.y);
    EXPECT_EQ(signals.size(), 1u); // the swipe frame; the turn itself fires none
}

TEST_F(CameraScenario, TurnIsNotClampedButTheNextPanIs) {
    Open({0.0f, 20.0f, 5.0f});
    Pair(Touches().Frame(), 500);
    Pair(Touches().Frame(), 900);
    Frames(2 + 12);
    EXPECT_NEAR(RigPosition().x, -20.0f * Tan30, 1e-4f); // beyond the lower x bound of -5

    Touches().Frame().Down(0, {500, 500});
    Touches().Frame().Down(0, {500, 501});
    Frames(2);
    EXPECT_FLOAT_EQ(RigPosition().x, -5.0f);
}

engine::async::Task<void> FlyAndMark(ICameraMover& mover, Vector3 target, float duration, bool& arrived) {
    co_await mover.MoveCameraTo(target, duration);
    arrived = true;
}

TEST_F(CameraScenario, FlightIsAwaitedThroughTheCameraMoverAndIgnoresBoundsAndBlock) {
    Open();
    Frames(1);
    InputBlocker::BlockCamera(); // the awaiting tutorial step blocks the camera itself
    const Vector3 target{50.0f, 30.0f, 40.0f};
    bool arrived = false;
    auto flight = FlyAndMark(SceneContainer().Resolve<ICameraMover>(), target, 0.5f, arrived);

    Frames(8);
    EXPECT_NEAR(RigPosition().x, (Home.x + target.x) / 2.0f, 1e-4f); // in-out-quad: halfway at half time
    EXPECT_NEAR(RigPosition().y, (Home.y + target.y) / 2.0f, 1e-4f);
    Frames(7);
    EXPECT_FALSE(arrived);
    Frames(1);
    EXPECT_TRUE(arrived);
    EXPECT_TRUE(flight.IsCompleted());
    EXPECT_EQ(RigPosition(), target);
    EXPECT_TRUE(signals.empty());

    InputBlocker::UnblockCamera();
    Touches().Frame().Down(0, {500, 500});
    Touches().Frame().Down(0, {501, 500});
    Frames(2);
    EXPECT_FLOAT_EQ(RigPosition().x, 35.0f);
    EXPECT_FLOAT_EQ(RigPosition().z, 27.0f);
}

TEST_F(CameraScenario, MissingCameraIsNamedOnceAndPanStillWorks) {
    Open(Home, Pitch, false);
    Pair(Touches().Frame(), 500);
    Pair(Touches().Frame(), 500, 400); // would zoom
    Pair(Touches().Frame(), 900, 400); // would turn
    Touches().Frame();
    Touches().Frame().Down(0, {500, 500});
    Touches().Frame().Down(0, {520, 500});
    Touches().Frame().Down(0, {520, 500});
    Play();

    EXPECT_EQ(Warnings(harness.Log(), "No main camera"), 1);
    EXPECT_FLOAT_EQ(RigPosition().x, Home.x - 2.0f);
    EXPECT_NEAR(Yaw(), 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 12.0f);
}

TEST_F(CameraScenario, CameraThatDoesNotLookDownSkipsTheTurnWithAWarning) {
    for (float pitch : {0.0f, -30.0f}) { // level, and looking up
        SCOPED_TRACE(pitch);
        signals.clear();
        Open(Home, pitch);
        Pair(Touches().Frame(), 500);
        Pair(Touches().Frame(), 900);
        Play();

        EXPECT_EQ(Warnings(harness.Log(), "does not look down"), 1);
        harness.Log().Clear();
        EXPECT_NEAR(Yaw(), 0.0f, 1e-4f);
        EXPECT_EQ(RigPosition(), Home);
    }
}

class MouseVariant : public CameraRigTest {
protected:
    // Runs frames with the mouse variant read after each one's touch handling.
    void MouseFrames(int count) {
        for (int i = 0; i < count; ++i) {
            Frames(1);
            rig->HandleEditorInput();
        }
    }
};

TEST_F(MouseVariant, LeftDragPansAndGlidesWheelZoomsRightDragTurns) {
    Open();
    Touches().Frame().Mouse({500, 500}, true);
    Touches().Frame().Mouse({520, 500}, true); // 20 px: signals
    Touches().Frame().Mouse({522, 500}, true); // 2 px: moves, no signal; 64 px/s
    Touches().Frame().Mouse({522, 500}, false);
    MouseFrames(4 + 20);
    const float glide = 64.0f * 0.1f * static_cast<float>(Step) * (1240.0f / 256.0f);
    EXPECT_NEAR(RigPosition().x, Home.x - 2.2f - glide, 1e-4f);
    EXPECT_EQ(signals.size(), 1u + 16u);

    Touches().Frame().Mouse({522, 500}, false, false, false, {0.0f, 2.0f});
    Touches().Frame().Mouse({522, 500}, false, false, false, {0.0f, 0.01f});
    Touches().Frame().Mouse({522, 500}, false, false, false, {0.0f, -40.0f});
    MouseFrames(1);
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 11.0f);
    MouseFrames(1);
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 11.0f);
    MouseFrames(1);
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 20.0f);
    EXPECT_EQ(signals.size(), 17u + 2u);

    Touches().Frame().Mouse({100, 500}, false, true);
    Touches().Frame().Mouse({450, 500}, false, true); // exactly the threshold: no turn
    Touches().Frame().Mouse({451, 500}, false, true);
    Touches().Frame().Mouse({900, 500}, false, true); // disarmed until the next press
    Touches().Frame().Mouse({900, 500}, false, false);
    MouseFrames(5 + 12);
    EXPECT_NEAR(Yaw(), 90.0f, 1e-3f);
}

TEST_F(CameraRigTest, DesktopMouseDrivesTheTouchGestures) {
    Open();
    engine::MouseTouchSource mouse;
    engine::Input::SetSource(&mouse);

    mouse.SetMousePosition({500, 500}); // left drag: one finger
    mouse.SetButton(0, true);
    Frames(1);
    mouse.SetMousePosition({520, 500});
    Frames(2); // moved, then held still
    mouse.SetButton(0, false);
    Frames(24);
    EXPECT_FLOAT_EQ(RigPosition().x, Home.x - 2.0f);

    mouse.AddScroll({0.0f, 1.0f}); // one notch: a 120 px spread
    Frames(24);
    EXPECT_NEAR(camera->FieldOfView(), 12.0f - 120 * 0.005f, 1e-5f);

    mouse.SetModifier(true); // modifier drag: a two-finger swipe
    mouse.SetMousePosition({100, 900});
    mouse.SetButton(0, true);
    Frames(1);
    for (float x = 200; x <= 500; x += 100) {
        mouse.SetMousePosition({x, 900});
        Frames(1);
    }
    mouse.SetButton(0, false);
    Frames(24);
    EXPECT_NEAR(Yaw(), 90.0f, 1e-3f);
}

TEST_F(CameraRigTest, EditorFieldsAreTheSettingsWithTheirDefaults) {
    Open();
    const engine::json::Tree fields = harness.Registry().Dump(*rig);
    EXPECT_EQ(fields["type"], "TouchCameraController");
    EXPECT_FLOAT_EQ(fields["_moveSpeed"].get<float>(), 0.1f);
    EXPECT_FLOAT_EQ(fields["_inertiaDuration"].get<float>(), 0.5f);
    EXPECT_FLOAT_EQ(fields["_inertiaMinVelocity"].get<float>(), 50.0f);
    EXPECT_FLOAT_EQ(fields["_zoomSpeed"].get<float>(), 0.5f);
    EXPECT_FLOAT_EQ(fields["_minZoom"].get<float>(), 5.0f);
    EXPECT_FLOAT_EQ(fields["_maxZoom"].get<float>(), 20.0f);
    EXPECT_FLOAT_EQ(fields["_swipeThreshold"].get<float>(), 350.0f);
    EXPECT_FLOAT_EQ(fields["_lowerBounds"][0].get<float>(), -5.0f);
    EXPECT_FLOAT_EQ(fields["_lowerBounds"][1].get<float>(), -10.0f);
    EXPECT_FLOAT_EQ(fields["_upperBounds"][0].get<float>(), 35.0f);
    EXPECT_FLOAT_EQ(fields["_upperBounds"][1].get<float>(), 27.0f);
}

} // namespace
} // namespace camera_test
