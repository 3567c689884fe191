// The camera's gestures from scripted touches, one row each: where the rig ends up, the field
// of view, how many MoveSignals went out and the heading.
#include <cmath>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "tests/game/camera/CameraRigFixture.h"

namespace camera_test {
namespace {

using Script = void (*)(engine::ScriptedTouchSource&);

// Rows are filled by position, so a field added in the middle shifts the values after it. The end
// height is not listed because it must equal Start.y.
struct Gesture {
    const char* Name;
    Script Touches;
    Vector3 Start;
    void (*Before)(); // before the first frame; nullptr for none
    // The second component, y, holds the world z.
    Vector2 EndXZ;
    float Fov;
    // An exact count. The frame that starts two-finger tracking fires none; later tracked frames
    // fire one, including the frame in which the fingers lift after the script has ended.
    int Signals;
    float Yaw;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Gesture's namespace;
// without it a failing row is printed as raw bytes.
void PrintTo(const Gesture& gesture, std::ostream* out) {
    *out << gesture.Name;
}

// Glide distance in world units for a release at `speed` px/s with the defaults (0.5 s, out-quad,
// 0.1 per pixel) at 1/32 s frames: speed * 0.1 * dt * sum over the 16 steps of (1 - t)^2.
constexpr float GlideDistance(float speed) {
    // With t = k/16 the sum is (15² + 14² + ... + 0²) / 256 = 1240 / 256 = 4.84375. At 640 px/s
    // the glide is 640 * 0.1 / 32 * 4.84375 = 9.6875 units.
    return speed * 0.1f * (1.0f / 32.0f) * (1240.0f / 256.0f);
}

const Gesture Gestures[] = {
    {"DragMovesTheRigAgainstTheFinger",
     [](auto& s) {
         // The finger goes +20 in x and -10 in y; at 0.1 units per pixel the rig goes -2 in x and
         // +1 in z. The repeated position brings the speed to zero before the release, so no glide
         // blurs the result.
         s.Frame().Down(0, {500, 500});
         s.Frame().Down(0, {520, 490});
         s.Frame().Down(0, {520, 490});
         s.Frame().Up(0, {520, 490});
     },
     Home,
     nullptr,
     {8.0f, 6.0f},
     12.0f,
     1,
     0.0f},
    {"DragStopsAtTheUpperBounds",
     [](auto& s) {
         // Unclamped, the 100 pixels would carry the rig 10 units on, to x 44 and z 36.
         s.Frame().Down(0, {500, 500});
         s.Frame().Down(0, {400, 400});
         s.Frame().Down(0, {400, 400});
     },
     {34.0f, 20.0f, 26.0f},
     nullptr,
     {35.0f, 27.0f},
     12.0f,
     1,
     0.0f},
    {"DragStopsAtTheLowerBounds",
     [](auto& s) {
         s.Frame().Down(0, {500, 500});
         s.Frame().Down(0, {600, 600});
         s.Frame().Down(0, {600, 600});
     },
     {-4.0f, 20.0f, -9.0f},
     nullptr,
     {-5.0f, -10.0f},
     12.0f,
     1,
     0.0f},
    {"TapDoesNotGlide",
     [](auto& s) {
         s.Frame().Down(0, {500, 500});
         s.Frame().Up(0, {500, 500});
     },
     Home,
     nullptr,
     {10.0f, 5.0f},
     12.0f,
     0,
     0.0f},
    {"ReleaseBelowFiftyPixelsPerSecondDoesNotGlide",
     [](auto& s) {
         s.Frame().Down(0, {500, 500});
         s.Frame().Down(0, {501.5f, 500}); // 48 px/s
         s.Frame().Up(0, {501.5f, 500});
     },
     Home,
     nullptr,
     {10.0f - 0.15f, 5.0f},
     12.0f,
     1,
     0.0f},
    {"ReleaseAtFiftyPixelsPerSecondGlides",
     [](auto& s) {
         s.Frame().Down(0, {500, 500});
         // 1.5625 px * 32 is exactly 50 without rounding, so this row proves that the minimum
         // speed itself counts. The glide adds 16 signals, one per step.
         s.Frame().Down(0, {501.5625f, 500}); // 50 px/s
         s.Frame().Up(0, {501.5625f, 500});
     },
     Home,
     nullptr,
     {10.0f - 0.15625f - GlideDistance(50.0f), 5.0f},
     12.0f,
     1 + 16,
     0.0f},
    {"DragHeldStillBeforeReleaseDoesNotGlide",
     [](auto& s) {
         s.Frame().Down(0, {500, 500});
         s.Frame().Down(0, {520, 500});
         s.Frame().Down(0, {520, 500});
         s.Frame().Up(0, {520, 500});
     },
     Home,
     nullptr,
     {8.0f, 5.0f},
     12.0f,
     1,
     0.0f},
    {"TapAfterAGlideDoesNotGlideWithTheOldSpeed",
     [](auto& s) {
         s.Frame().Down(0, {500, 500});
         s.Frame().Down(0, {520, 500}); // 640 px/s
         s.Frame().Up(0, {520, 500});
         // Longer than the 16 glide steps, so the glide ends by itself and not through the next
         // touch.
         s.Idle(20);
         s.Frame().Down(0, {700, 700});
         // With the old 640 px/s still stored, this release would move the rig another 9.6875
         // units. The expected x of -1.6875 is inside the bounds, so the clamp cannot hide that.
         s.Frame().Up(0, {705, 700}); // lifted elsewhere, but no moved frame of its own
     },
     Home,
     nullptr,
     {10.0f - 2.0f - GlideDistance(640.0f), 5.0f},
     12.0f,
     1 + 16,
     0.0f},
    {"LastFingerOfAPinchDoesNotGlideWithTheDragBeforeIt",
     [](auto& s) {
         s.Frame().Down(0, {500, 500});
         s.Frame().Down(0, {540, 500});
         s.Frame().Down(0, {540, 500}).Down(1, {700, 900});
         s.Frame().Down(0, {540, 500}).Down(1, {700, 900});
         s.Frame().Down(0, {540, 500}).Up(1, {700, 900});
         s.Frame().Up(0, {540, 500});
     },
     Home,
     nullptr,
     {6.0f, 5.0f},
     12.0f,
     3,
     0.0f},
    {"PinchOfTwoPixelsDoesNotZoom",
     [](auto& s) {
         Pair(s.Frame(), 500);
         // 2 pixels are still ignored and the 3 of the next row are not, which fixes the edge of
         // the dead zone from both sides.
         Pair(s.Frame(), 500, 202);
     },
     Home,
     nullptr,
     {10.0f, 5.0f},
     12.0f,
     2,
     0.0f},
    {"SpreadingByThreePixelsZoomsIn",
     [](auto& s) {
         Pair(s.Frame(), 500);
         Pair(s.Frame(), 500, 203);
     },
     Home,
     nullptr,
     {10.0f, 5.0f},
     12.0f - 3 * 0.005f,
     2,
     0.0f},
    {"WideSpreadStopsAtTheSmallestFieldOfView",
     [](auto& s) {
         Pair(s.Frame(), 500);
         // 2000 pixels at 0.005 degrees each would take the view from 12 to 2, below the minimum
         // of 5.
         Pair(s.Frame(), 500, 2200);
     },
     Home,
     nullptr,
     {10.0f, 5.0f},
     5.0f,
     2,
     0.0f},
    {"WidePinchStopsAtTheLargestFieldOfView",
     [](auto& s) {
         Pair(s.Frame(), 500, 2200);
         Pair(s.Frame(), 500);
     },
     Home,
     nullptr,
     {10.0f, 5.0f},
     20.0f,
     2,
     0.0f},
    {"SlowPinchNeverZooms",
     [](auto& s) {
         // The spread is compared with the previous frame, not the first: five changes of 2 pixels
         // stay ignored although they add up to 10.
         for (float spread = 200; spread <= 210; spread += 2) {
             Pair(s.Frame(), 500, spread);
         }
     },
     Home,
     nullptr,
     {10.0f, 5.0f},
     12.0f,
     6,
     0.0f},
    {"SwipeOfExactly350PixelsDoesNotTurn",
     [](auto& s) {
         Pair(s.Frame(), 500);
         Pair(s.Frame(), 850);
     },
     Home,
     nullptr,
     {10.0f, 5.0f},
     12.0f,
     2,
     0.0f},
    {"SwipeBeyond350PixelsTurnsRight",
     [](auto& s) {
         Pair(s.Frame(), 500);
         // The view centre lies 20 * tan 30° = 11.547 ahead of the rig, at (10, 16.547). After the
         // turn the rig looks along +x at the same point, so it stands 11.547 to its left, at
         // (-1.547, 16.547).
         Pair(s.Frame(), 851);
     },
     Home,
     nullptr,
     {10.0f - 20.0f * 0.57735027f, 5.0f + 20.0f * 0.57735027f},
     12.0f,
     1,
     90.0f},
    {"SwipeToTheLeftTurnsLeft",
     [](auto& s) {
         Pair(s.Frame(), 500);
         Pair(s.Frame(), 149);
     },
     Home,
     nullptr,
     {10.0f + 20.0f * 0.57735027f, 5.0f + 20.0f * 0.57735027f},
     12.0f,
     1,
     -90.0f},
    {"SwipeThatGoesOnTurnsAgainFromItsNewMidpoint",
     [](auto& s) {
         Pair(s.Frame(), 500);
         Pair(s.Frame(), 851);  // turns; the tracking starts over
         Pair(s.Frame(), 861);  // the new start
         // Two quarter turns put the rig opposite its start at z 28.094. That is past the upper
         // bound of 27, so the row also relies on turns not being clamped.
         Pair(s.Frame(), 1212); // 351 beyond it: turns again
     },
     Home,
     nullptr,
     {10.0f, 5.0f + 2.0f * 20.0f * 0.57735027f},
     12.0f,
     2,
     180.0f},
    {"SwipeThatGoesOnNeeds350PixelsBeyondItsNewMidpoint",
     [](auto& s) {
         Pair(s.Frame(), 500);
         Pair(s.Frame(), 851);
         Pair(s.Frame(), 861);
         // 711 pixels from the first midpoint but exactly 350 from the new one, so no second turn.
         Pair(s.Frame(), 1211);
     },
     Home,
     nullptr,
     {10.0f - 20.0f * 0.57735027f, 5.0f + 20.0f * 0.57735027f},
     12.0f,
     3,
     90.0f},
    {"FingerPutDownAgainContinuesThePinch",
     [](auto& s) {
         Pair(s.Frame(), 500);
         Pair(s.Frame(), 500);
         s.Frame().Down(0, {400, 1000}).Up(1, {600, 1000});
         s.Frame().Down(0, {400, 1000});
         // The one-finger frame leaves the tracking alive, so the new spread of 400 is measured
         // against the old 200 and zooms by 200 * 0.005 = 1 degree.
         s.Frame().Down(0, {400, 1000}).Down(2, {800, 1000}); // compared with the old pair: zooms
     },
     Home,
     nullptr,
     {10.0f, 5.0f},
     12.0f - 200 * 0.005f,
     4,
     0.0f},
    {"ThreeFingersEndTheTracking",
     [](auto& s) {
         Pair(s.Frame(), 500);
         Pair(s.Frame(), 500).Down(2, {500, 300});
         Pair(s.Frame(), 500).Up(2, {500, 300});
         Pair(s.Frame(), 550, 300); // begins a new tracking: no zoom from 200 to 300
     },
     Home,
     nullptr,
     {10.0f, 5.0f},
     12.0f,
     1,
     0.0f},
    {"BlockedCameraReadsNoTouches",
     [](auto& s) {
         s.Frame().Down(0, {500, 500});
         s.Frame().Down(0, {520, 490});
         Pair(s.Frame(), 500);
         Pair(s.Frame(), 500, 400);
     },
     Home,
     [] { InputBlocker::BlockCamera(); },
     {10.0f, 5.0f},
     12.0f,
     0,
     0.0f},
    {"BlockingTwiceIsUndoneByOneUnblock",
     [](auto& s) {
         s.Frame().Down(0, {500, 500});
         s.Frame().Down(0, {520, 490});
         s.Frame().Down(0, {520, 490});
     },
     Home,
     [] {
         // Blocking is a switch, not a counter. The touches are those of the first row, and so is
         // the expected end.
         InputBlocker::BlockCamera();
         InputBlocker::BlockCamera();
         InputBlocker::UnblockCamera();
     },
     {8.0f, 6.0f},
     12.0f,
     1,
     0.0f},
};

class GestureTable : public CameraRigTest, public ::testing::WithParamInterface<Gesture> {};

// Angular difference in degrees, folded into -180..180.
float AngleBetween(float a, float b) {
    // Needed for the half turn, where the heading may come out near -180 instead of 180: -179.9999
    // - 180 = -359.9999 folds to 0.0001.
    return std::remainder(a - b, 360.0f);
}

TEST_P(GestureTable, EndsWhereExpected) {
    const Gesture& gesture = GetParam();
    Open(gesture.Start);
    if (gesture.Before != nullptr) {
        // Runs after the scene is open but before a frame is played, so a block is in force from
        // the first touch.
        gesture.Before();
    }
    // Only queues frames. It must come before Play, which takes its frame count from what is left
    // in the script.
    gesture.Touches(Touches());
    Play();

    const Vector3 at = RigPosition();
    EXPECT_NEAR(at.x, gesture.EndXZ.x, 1e-4f);
    EXPECT_NEAR(at.z, gesture.EndXZ.y, 1e-4f);
    EXPECT_FLOAT_EQ(at.y, gesture.Start.y); // nothing changes the height
    EXPECT_NEAR(camera->FieldOfView(), gesture.Fov, 1e-5f);
    EXPECT_EQ(static_cast<int>(signals.size()), gesture.Signals);
    EXPECT_NEAR(AngleBetween(Yaw(), gesture.Yaw), 0.0f, 1e-3f);
}

// The row name becomes part of the test name, so it must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Camera, GestureTable, ::testing::ValuesIn(Gestures),
                         [](const ::testing::TestParamInfo<Gesture>& row) {
                             return std::string(row.param.Name);
                         });

} // namespace
} // namespace camera_test
