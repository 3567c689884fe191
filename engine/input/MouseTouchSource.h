#pragma once

#include "engine/input/TouchSource.h"

namespace engine {

// The desktop stand-in for a touch screen. The window front-end feeds it the mouse (positions
// already in pixels, origin bottom-left, y up); each poll reports the mouse and the touches it
// stands for:
// - left-button drag: one finger (id 0) following the mouse;
// - left-button drag with the modifier key held when the button went down: two fingers (ids 0
//   and 1) one above the other, SwipeFingerSpacing apart, moving with the mouse: a two-finger
//   horizontal swipe;
// - wheel: a pinch about the mouse position: two fingers side by side begin PinchStartSpacing
//   apart and spread (wheel away from the user) or close in by PinchPixelsPerNotch per notch, at
//   most PinchStepPixels per frame, then lift one frame after the wheel stops. Wheel movement during
//   a drag moves no fingers.
// Every lift is followed by one poll with no fingers before the next gesture puts any down, so a
// reader that tracks fingers across frames (the camera's two-finger state) sees each gesture begin
// afresh; a press or wheel movement in that poll is kept for the gesture after it.
// A press and release between two polls still shows as one frame held, then released.
class MouseTouchSource : public TouchSource {
public:
    static constexpr float SwipeFingerSpacing = 80.0f;
    static constexpr float PinchStartSpacing = 200.0f;
    static constexpr float PinchMinSpacing = 20.0f;
    static constexpr float PinchPixelsPerNotch = 120.0f;
    static constexpr float PinchStepPixels = 24.0f;

    void SetMousePosition(Vector2 position) { _position = position; }
    // Buttons: 0 left, 1 right, 2 middle.
    void SetButton(int button, bool down);
    void AddScroll(Vector2 notches) { _scroll += notches; }
    void SetModifier(bool held) { _modifier = held; }

    void Poll(InputSample& sample) override;

private:
    enum class Gesture { None, Drag, Swipe, Pinch };

    void Lift(InputSample& sample);

    Vector2 _position{0.0f, 0.0f};
    bool _buttons[MouseState::ButtonCount] = {false, false, false};
    bool _latched[MouseState::ButtonCount] = {false, false, false}; // pressed since the last poll
    Vector2 _scroll{0.0f, 0.0f};
    bool _modifier = false;

    Gesture _gesture = Gesture::None;
    bool _resting = false;      // the poll after a lift shows no fingers
    bool _pressKept = false;    // a press seen while the fingers could not go down
    bool _modifierKept = false; // the modifier as it was at that press
    float _wheelKept = 0.0f;    // notches seen while the fingers could not go down
    Vector2 _pinchCentre{0.0f, 0.0f};
    float _pinchSpacing = 0.0f;
    float _pinchPending = 0.0f;
    Vector2 _finger0{0.0f, 0.0f};
    Vector2 _finger1{0.0f, 0.0f};
};

} // namespace engine
