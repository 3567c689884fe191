#include "engine/input/MouseTouchSource.h"

#include <algorithm>

namespace engine {

void MouseTouchSource::SetButton(int button, bool down) {
    if (button < 0 || button >= MouseState::ButtonCount) {
        return;
    }
    _buttons[button] = down;
    if (down) {
        // Remembers a press until the next poll. If the button goes down and up in between, that
        // poll still reports it as down and the one after as up, so a fast click is not lost.
        _latched[button] = true;
    }
}

void MouseTouchSource::Lift(InputSample& sample) {
    sample.Contacts.push_back(Contact{0, _finger0, Contact::State::Up});
    if (_gesture != Gesture::Drag) {
        sample.Contacts.push_back(Contact{1, _finger1, Contact::State::Up});
    }
    _gesture = Gesture::None;
    _resting = true;
}

void MouseTouchSource::Poll(InputSample& sample) {
    sample.Mouse.Present = true;
    sample.Mouse.Position = _position;
    for (int i = 0; i < MouseState::ButtonCount; ++i) {
        sample.Mouse.Buttons[i] = _buttons[i] || _latched[i];
        _latched[i] = false;
    }
    sample.Mouse.Scroll = _scroll;
    float wheel = _scroll.y;
    _scroll = Vector2(0.0f);
    bool left = sample.Mouse.Buttons[0];

    if (_gesture == Gesture::Pinch && left) {
        // The drag begins after the rest poll, even if the button is up by then.
        _pressKept = true;
        _modifierKept = _modifier;
        Lift(sample);
        return;
    }
    if ((_gesture == Gesture::Drag || _gesture == Gesture::Swipe) && !left) {
        _wheelKept += wheel;
        Lift(sample);
        return;
    }
    if (_gesture == Gesture::None) {
        if (_resting) {
            _resting = false;
            if (left && !_pressKept) {
                _pressKept = true;
                _modifierKept = _modifier;
            }
            _wheelKept += wheel;
            return;
        }
        const bool swipe = _pressKept ? _modifierKept : _modifier;
        left = left || _pressKept;
        wheel += _wheelKept;
        _pressKept = false;
        _wheelKept = 0.0f;
        if (left) {
            _gesture = swipe ? Gesture::Swipe : Gesture::Drag;
        } else if (wheel != 0.0f) {
            _gesture = Gesture::Pinch;
            _pinchCentre = _position;
            _pinchSpacing = PinchStartSpacing;
            _pinchPending = wheel * PinchPixelsPerNotch;
            wheel = 0.0f;
            _finger0 = _pinchCentre - Vector2(_pinchSpacing * 0.5f, 0.0f);
            _finger1 = _pinchCentre + Vector2(_pinchSpacing * 0.5f, 0.0f);
            sample.Contacts.push_back(Contact{0, _finger0, Contact::State::Down});
            sample.Contacts.push_back(Contact{1, _finger1, Contact::State::Down});
            return;
        } else {
            return;
        }
    }

    switch (_gesture) {
    case Gesture::Drag:
        _finger0 = _position;
        sample.Contacts.push_back(Contact{0, _finger0, Contact::State::Down});
        break;
    case Gesture::Swipe:
        _finger0 = _position + Vector2(0.0f, SwipeFingerSpacing * 0.5f);
        _finger1 = _position - Vector2(0.0f, SwipeFingerSpacing * 0.5f);
        sample.Contacts.push_back(Contact{0, _finger0, Contact::State::Down});
        sample.Contacts.push_back(Contact{1, _finger1, Contact::State::Down});
        break;
    case Gesture::Pinch: {
        _pinchPending += wheel * PinchPixelsPerNotch;
        if (_pinchPending == 0.0f) {
            Lift(sample);
            return;
        }
        float step = std::clamp(_pinchPending, -PinchStepPixels, PinchStepPixels);
        float spacing = std::max(_pinchSpacing + step, PinchMinSpacing);
        _pinchPending = spacing == _pinchSpacing ? 0.0f : _pinchPending - step;
        _pinchSpacing = spacing;
        _finger0 = _pinchCentre - Vector2(_pinchSpacing * 0.5f, 0.0f);
        _finger1 = _pinchCentre + Vector2(_pinchSpacing * 0.5f, 0.0f);
        sample.Contacts.push_back(Contact{0, _finger0, Contact::State::Down});
        sample.Contacts.push_back(Contact{1, _finger1, Contact::State::Down});
        break;
    }
    case Gesture::None:
        break;
    }
}

} // namespace engine
