// Desktop mouse sequences through the real mouse-to-touch mapping and the camera, one row each:
// every gesture must reach the camera as a fresh touch gesture, so one gesture's two-finger state
// never leaks into the next (a zoom undone, a turn nobody swiped).
#include <cmath>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/MouseTouchSource.h"
#include "tests/game/camera/CameraRigFixture.h"

namespace camera_test {
namespace {

// The mouse as the window front-end feeds it, one poll per frame.
class Desk {
public:
    Desk(engine::MouseTouchSource& mouse, testsupport::SceneHarness& harness)
        : _mouse(mouse), _harness(harness) {}

    Desk& MoveTo(float x, float y) {
        _mouse.SetMousePosition({x, y});
        return *this;
    }
    Desk& Notch(float notches = 1.0f) {
        _mouse.AddScroll({0.0f, notches});
        return *this;
    }
    Desk& Press(bool shift = false) {
        _mouse.SetModifier(shift);
        _mouse.SetButton(0, true);
        return *this;
    }
    Desk& Release() {
        _mouse.SetButton(0, false);
        _mouse.SetModifier(false);
        return *this;
    }
    Desk& Frames(int count) {
        _harness.Frames(count);
        return *this;
    }
    // A left drag from the mouse's place to x, 100 px per frame, then released.
    Desk& DragTo(float fromX, float x, float y, bool shift) {
        MoveTo(fromX, y).Press(shift).Frames(1);
        for (float at = fromX; at != x;) {
            at = std::abs(x - at) < 100.0f ? x : at + (x > at ? 100.0f : -100.0f);
            MoveTo(at, y).Frames(1);
        }
        return Release().Frames(1);
    }

private:
    engine::MouseTouchSource& _mouse;
    testsupport::SceneHarness& _harness;
};

struct MouseSequence {
    const char* Name;
    void (*Play)(Desk&);
    float Fov; // the fixture's camera starts at 12; a notch spreads 120 px, 0.6 degrees in
    float Yaw;
};

void PrintTo(const MouseSequence& sequence, std::ostream* out) {
    *out << sequence.Name;
}

const MouseSequence Sequences[] = {
    {"TwoNotchesSevenFramesApartZoomInTwice", [](Desk& d) { d.MoveTo(500, 500).Notch().Frames(7).Notch(); },
     10.8f, 0.0f},
    {"NotchesAroundThePinchesLiftZoomInEachTime",
     [](Desk& d) {
         d.MoveTo(500, 500);
         for (int gap : {7, 8, 6, 7, 9, 7}) { // one notch's pinch lifts in its 7th frame
             d.Notch().Frames(gap);
         }
     },
     12.0f - 6 * 0.6f, 0.0f},
    {"NotchesWithTheMouseMoved400PixelsBetweenDoNotTurn",
     [](Desk& d) {
         for (int i = 0; i < 5; ++i) {
             d.MoveTo(i % 2 == 0 ? 300.0f : 700.0f, 500).Notch().Frames(7);
         }
     },
     12.0f - 5 * 0.6f, 0.0f},
    {"ShiftDragThenANotchDoesNotTurn",
     [](Desk& d) { d.DragTo(100, 300, 900, true).MoveTo(600, 900).Notch(); }, 11.4f, 0.0f},
    {"ShiftDragThenANotchAtOnceDoesNotTurn",
     [](Desk& d) {
         d.MoveTo(100, 900).Press(true).Frames(1).MoveTo(300, 900).Frames(1);
         d.Release().MoveTo(600, 900).Notch();
     },
     11.4f, 0.0f},
    {"WideShiftDragStillTurns", [](Desk& d) { d.DragTo(100, 500, 900, true); }, 12.0f, 90.0f},
    {"DragThenANotchZooms", [](Desk& d) { d.DragTo(500, 700, 500, false).Notch(); }, 11.4f, 0.0f},
    {"ANotchThenAShiftDragFarAwayDoesNotTurn",
     [](Desk& d) {
         d.MoveTo(900, 900).Notch().Frames(6); // the pinch's last step; it would lift next
         d.DragTo(300, 400, 900, true);
     },
     11.4f, 0.0f},
    {"SmoothScrollEverySecondFrameZoomsByTheSumOfItsSteps",
     [](Desk& d) {
         d.MoveTo(500, 500);
         for (int i = 0; i < 30; ++i) {
             d.Notch(0.1f).Frames(2);
         }
     },
     12.0f - 3 * 0.6f, 0.0f},
    {"SmoothScrollEveryThirdFrameZoomsByTheSumOfItsSteps",
     [](Desk& d) {
         d.MoveTo(500, 500);
         for (int i = 0; i < 20; ++i) {
             d.Notch(0.1f).Frames(3);
         }
     },
     12.0f - 2 * 0.6f, 0.0f},
    {"SmoothScrollOutAndBackEndsWhereItBegan",
     [](Desk& d) {
         d.MoveTo(500, 500);
         for (int i = 0; i < 10; ++i) {
             d.Notch(-0.1f).Frames(2);
         }
         for (int i = 0; i < 10; ++i) {
             d.Notch(0.1f).Frames(3);
         }
     },
     12.0f, 0.0f},
};

class MouseGestureTable : public CameraRigTest, public ::testing::WithParamInterface<MouseSequence> {
protected:
    void TearDown() override { engine::Input::SetSource(nullptr); }
    engine::MouseTouchSource mouse;
};

TEST_P(MouseGestureTable, ReachesTheCameraAsFreshGestures) {
    const MouseSequence& sequence = GetParam();
    Open();
    engine::Input::SetSource(&mouse);
    Desk desk(mouse, harness);
    sequence.Play(desk);
    Frames(40); // the last pinch and any turn run out

    EXPECT_NEAR(camera->FieldOfView(), sequence.Fov, 1e-4f);
    EXPECT_NEAR(std::remainder(Yaw() - sequence.Yaw, 360.0f), 0.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Camera, MouseGestureTable, ::testing::ValuesIn(Sequences),
                         [](const ::testing::TestParamInfo<MouseSequence>& row) {
                             return std::string(row.param.Name);
                         });

} // namespace
} // namespace camera_test
