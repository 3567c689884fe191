#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/input/Input.h"
#include "engine/input/MouseTouchSource.h"
#include "engine/input/ScriptedTouchSource.h"

using namespace engine;

namespace {

// Input and FrameLoop hold static state that outlives a test, so both are reset before and after
// it, in opposite order on the way out.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        FrameLoop::Reset();
        Input::Reset();
    }
    void TearDown() override {
        Input::Reset();
        FrameLoop::Reset();
    }
};

// The touches of one frame written as "id:Phase@x,y+dx,dy", in order.
std::string Describe() {
    // Indexed by the phase's number, so the order here must match the enumerators of TouchPhase.
    static const char* phases[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    std::string text;
    for (const Touch& t : Input::Touches()) {
        if (!text.empty()) {
            text += " ";
        }
        // Casting drops the fraction, so differences below a pixel do not show in this text.
        text += std::to_string(t.FingerId) + ":" + phases[static_cast<int>(t.Phase)] + "@" +
                std::to_string(static_cast<int>(t.Position.x)) + "," +
                std::to_string(static_cast<int>(t.Position.y)) + "+" +
                std::to_string(static_cast<int>(t.DeltaPosition.x)) + "," +
                std::to_string(static_cast<int>(t.DeltaPosition.y));
    }
    return text;
}

TEST_F(InputTest, ScriptedTouchesGivePhasesDeltasAndAStableOrder) {
    ScriptedTouchSource source;
    Input::SetSource(&source);
    source.Frame().Down(7, {100, 200});
    // Finger 3 is new and is listed after finger 7: the order is that of arrival, not of ids.
    source.Frame().Down(7, {110, 195}).Down(3, {500, 500});
    source.Frame().Down(3, {500, 500}).Down(7, {110, 195}); // source order does not matter
    // The lift carries its own position, so the Ended touch still reports the last movement, 120 -
    // 110 = 10.
    source.Frame().Up(7, {120, 195}).Down(3, {490, 500});
    source.Frame().Down(3, {490, 500});
    source.Frame(); // finger 3 vanishes: lifted where it was
    // A finger first seen as cancelled still gets a Began frame, and its Ended comes one poll
    // later.
    source.Frame().Down(1, {5, 5}).Cancel(2, {9, 9});
    source.Frame().Down(1, {5, 5});
    // Finger 1 is missing from this poll and ends, while finger 4 begins although it was only ever
    // reported as lifted. Its Ended needs the next poll, which is empty.
    source.Frame().Up(4, {60, 60}); // touched and lifted between two polls
    source.Frame();
    source.Frame();
    const char* expected[] = {
        "7:Began@100,200+0,0",
        "7:Moved@110,195+10,-5 3:Began@500,500+0,0",
        "7:Stationary@110,195+0,0 3:Stationary@500,500+0,0",
        "7:Ended@120,195+10,0 3:Moved@490,500+-10,0",
        "3:Stationary@490,500+0,0",
        "3:Ended@490,500+0,0",
        "1:Began@5,5+0,0 2:Began@9,9+0,0",
        "1:Stationary@5,5+0,0 2:Ended@9,9+0,0",
        "1:Ended@5,5+0,0 4:Began@60,60+0,0",
        "4:Ended@60,60+0,0",
        "",
    };
    // Eleven polls were scripted for eleven expected lines, so the last frame has no touches and
    // index 0 is out of range below.
    for (size_t frame = 0; frame < std::size(expected); ++frame) {
        FrameLoop::RunFrame(0.1);
        EXPECT_EQ(Describe(), expected[frame]) << "frame " << frame;
        EXPECT_EQ(Input::TouchCount(), static_cast<int32_t>(Input::Touches().size()));
    }
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
}

TEST_F(InputTest, MouseButtonsReportTheFrameOfEachChange) {
    ScriptedTouchSource source;
    Input::SetSource(&source);
    source.Frame().Mouse({10, 20}, true);
    source.Frame().Mouse({12, 20}, true, false, false, {0, 1});
    source.Frame().Mouse({12, 20});
    // A poll that says nothing of the mouse keeps its last position: the fourth row still reads x
    // 12.
    source.Frame();
    struct Row {
        bool down, held, up;
        float x, scrollY;
    };
    // Down and up are each true for one frame, held spans the frames between, and the scroll of
    // the second poll is gone by the third.
    const Row rows[] = {{true, true, false, 10, 0},
                        {false, true, false, 12, 1},
                        {false, false, true, 12, 0},
                        {false, false, false, 12, 0}};
    for (const Row& row : rows) {
        FrameLoop::RunFrame(0.1);
        EXPECT_EQ(Input::GetMouseButtonDown(0), row.down);
        EXPECT_EQ(Input::GetMouseButton(0), row.held);
        EXPECT_EQ(Input::GetMouseButtonUp(0), row.up);
        EXPECT_EQ(Input::MousePosition().x, row.x);
        EXPECT_EQ(Input::MouseScrollDelta().y, row.scrollY);
        EXPECT_FALSE(Input::GetMouseButton(1));
        // A button number beyond those scripted reads as not held instead of throwing.
        EXPECT_FALSE(Input::GetMouseButton(9));
    }
}

TEST_F(InputTest, MouseStandsInForOneFingerTwoFingerSwipeAndPinch) {
    MouseTouchSource mouse;
    Input::SetSource(&mouse);
    auto frame = [] {
        FrameLoop::RunFrame(0.1);
        return Describe();
    };

    // Drag: one finger following the mouse.
    mouse.SetMousePosition({100, 100});
    mouse.SetButton(0, true);
    EXPECT_EQ(frame(), "0:Began@100,100+0,0");
    mouse.SetMousePosition({130, 90});
    EXPECT_EQ(frame(), "0:Moved@130,90+30,-10");
    mouse.SetButton(0, false);
    EXPECT_EQ(frame(), "0:Ended@130,90+0,0");
    EXPECT_EQ(frame(), ""); // every lift is followed by a frame with no fingers

    // A click between two polls is held for one frame.
    mouse.SetButton(0, true);
    mouse.SetButton(0, false);
    EXPECT_EQ(frame(), "0:Began@130,90+0,0");
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(frame(), "0:Ended@130,90+0,0");
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(frame(), "");

    // Modifier-drag: two fingers one above the other, moving sideways together.
    mouse.SetModifier(true);
    mouse.SetMousePosition({200, 300});
    mouse.SetButton(0, true);
    EXPECT_EQ(frame(), "0:Began@200,340+0,0 1:Began@200,260+0,0");
    mouse.SetModifier(false); // the gesture was chosen when the button went down
    mouse.SetMousePosition({600, 300});
    EXPECT_EQ(frame(), "0:Moved@600,340+400,0 1:Moved@600,260+400,0");
    mouse.SetButton(0, false);
    EXPECT_EQ(frame(), "0:Ended@600,340+0,0 1:Ended@600,260+0,0");
    EXPECT_EQ(frame(), "");

    // Wheel away from the user: a pinch spreading by 120 pixels, 24 per frame, then lifting.
    mouse.SetMousePosition({500, 500});
    mouse.AddScroll({0, 1});
    EXPECT_EQ(frame(), "0:Began@400,500+0,0 1:Began@600,500+0,0");
    for (int step = 1; step <= 5; ++step) {
        std::string touches = frame();
        EXPECT_NEAR(Distance(Input::GetTouch(0).Position, Input::GetTouch(1).Position), 200.0f + 24.0f * step,
                    1e-3f)
            << touches;
        EXPECT_EQ(Input::GetTouch(1).Phase, TouchPhase::Moved);
    }
    EXPECT_EQ(frame(), "0:Ended@340,500+0,0 1:Ended@660,500+0,0");

    // Wheel towards the user closes the fingers, never nearer than the minimum. A notch in the
    // frame after a lift waits for that frame to pass with no fingers.
    mouse.AddScroll({0, -5});
    EXPECT_EQ(frame(), "");
    EXPECT_EQ(frame(), "0:Began@400,500+0,0 1:Began@600,500+0,0");
    float last = 200.0f;
    for (int i = 0; i < 20 && Input::TouchCount() == 2 && Input::GetTouch(0).Phase != TouchPhase::Ended;
         ++i) {
        frame();
        float spacing = Distance(Input::GetTouch(0).Position, Input::GetTouch(1).Position);
        EXPECT_LE(spacing, last);
        EXPECT_GE(spacing, MouseTouchSource::PinchMinSpacing);
        last = spacing;
    }
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Ended);
    EXPECT_EQ(frame(), "");

    // A press during a pinch lifts it; the drag begins after the empty frame, as a tap if the
    // button is already up by then.
    mouse.AddScroll({0, 1});
    frame();
    mouse.SetButton(0, true);
    mouse.SetButton(0, false);
    EXPECT_EQ(frame(), "0:Ended@400,500+0,0 1:Ended@600,500+0,0");
    EXPECT_EQ(frame(), "");
    EXPECT_EQ(frame(), "0:Began@500,500+0,0");
    EXPECT_EQ(frame(), "0:Ended@500,500+0,0");
    EXPECT_EQ(frame(), "");
}

} // namespace
