/*
 * Turns one poll of the touch source per frame into touches with phases and into mouse button
 * edges. SetSource registers a frame step whose OnInput calls Update. Update matches the polled
 * contacts by finger id against the fingers tracked since earlier frames, and keeps the last mouse
 * state beside the new one. The getters read only these shared statics, so their answers hold
 * until the next Update or Reset.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/FrameSystem.h"

namespace engine {

namespace {
class InputStep final : public FrameSystem {
public:
    void OnInput() override { Input::Update(); }
};

// One instance for the whole program: its address is what gets registered, so it has to outlive
// the frame loop's use of it.
InputStep& Step() {
    static InputStep step;
    return step;
}

const Contact* FindContact(const std::vector<Contact>& contacts, int32_t fingerId) {
    for (const Contact& contact : contacts) {
        if (contact.FingerId == fingerId) {
            return &contact;
        }
    }
    return nullptr;
}

// Guards the button arrays, so an unknown button reads as not pressed instead of reading past the
// end.
bool ValidButton(int button) {
    return button >= 0 && button < MouseState::ButtonCount;
}
} // namespace

void Input::SetSource(TouchSource* source) {
    _source = source;
    EnsureRegistered();
}

void Input::EnsureRegistered() {
    FrameSystems::Register(&Step());
}

// The reference points into _touches, which the next Update clears, so copy the touch to keep it
// longer.
const Touch& Input::GetTouch(int32_t index) {
    if (index < 0 || index >= TouchCount()) {
        throw std::out_of_range("Input::GetTouch: index " + std::to_string(index) + " out of range (" +
                                std::to_string(TouchCount()) + " touches)");
    }
    return _touches[static_cast<size_t>(index)];
}

bool Input::GetMouseButtonDown(int button) {
    return ValidButton(button) && _mouse.Buttons[button] && !_previousMouse.Buttons[button];
}

bool Input::GetMouseButton(int button) {
    return ValidButton(button) && _mouse.Buttons[button];
}

bool Input::GetMouseButtonUp(int button) {
    return ValidButton(button) && !_mouse.Buttons[button] && _previousMouse.Buttons[button];
}

Vector3 Input::MousePosition() {
    return Vector3(_mouse.Position, 0.0f);
}

void Input::Update() {
    // Only contacts and scroll are cleared. Without a source the mouse therefore keeps its last
    // position and buttons, while tracked fingers find no contact and end.
    _sample.Contacts.clear();
    _sample.Mouse.Scroll = Vector2(0.0f);
    if (_source != nullptr) {
        _source->Poll(_sample);
    }
    // The old state must be saved before it is overwritten, as the Down and Up queries compare the
    // two.
    _previousMouse = _mouse;
    _mouse = _sample.Mouse;

    // Fingers already down keep their order; each yields one touch this frame.
    _touches.clear();
    for (Tracked& tracked : _tracked) {
        Touch touch;
        touch.FingerId = tracked.FingerId;
        // A finger with a pending end ignores the sample, even if its id is down again. After a
        // quick tap reported as Began in frame 1, frame 2 gives Ended and a new press with that id
        // begins in frame 3.
        const Contact* contact =
            tracked.EndPending ? nullptr : FindContact(_sample.Contacts, tracked.FingerId);
        if (contact == nullptr) {
            touch.Position = tracked.Position;
            touch.Phase = TouchPhase::Ended;
            tracked.EndPending = true;
        } else {
            touch.Position = contact->Position;
            // Taken before the tracked position moves on: from (10, 10) to (13, 10) gives a delta
            // of (3, 0) and Moved.
            touch.DeltaPosition = contact->Position - tracked.Position;
            tracked.Position = contact->Position;
            switch (contact->Is) {
            case Contact::State::Down:
                touch.Phase =
                    touch.DeltaPosition == Vector2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
                break;
            case Contact::State::Up:
                touch.Phase = TouchPhase::Ended;
                tracked.EndPending = true;
                break;
            case Contact::State::Canceled:
                touch.Phase = TouchPhase::Canceled;
                tracked.EndPending = true;
                break;
            }
        }
        _touches.push_back(touch);
    }
    // Ended fingers leave the list; they were reported for the last time above.
    _tracked.erase(
        std::remove_if(_tracked.begin(), _tracked.end(), [](const Tracked& t) { return t.EndPending; }),
        _tracked.end());

    // New fingers follow in the order the source gave them. One that touched and lifted within a
    // single poll begins now and ends in the next frame, so nobody misses the tap.
    for (const Contact& contact : _sample.Contacts) {
        // Searches _touches, not _tracked: a finger that ended this frame has left _tracked but
        // must not get a second touch. A repeated id in the sample is skipped the same way.
        bool known = std::any_of(_touches.begin(), _touches.end(),
                                 [&](const Touch& t) { return t.FingerId == contact.FingerId; });
        if (known) {
            continue;
        }
        Touch touch;
        touch.FingerId = contact.FingerId;
        touch.Position = contact.Position;
        touch.Phase = TouchPhase::Began;
        _touches.push_back(touch);
        _tracked.push_back(Tracked{contact.FingerId, contact.Position, contact.Is != Contact::State::Down});
    }
}

// The frame step stays registered; Update then simply runs without a source.
void Input::Reset() {
    _source = nullptr;
    _sample = InputSample{};
    _tracked.clear();
    _touches.clear();
    _mouse = MouseState{};
    _previousMouse = MouseState{};
}

} // namespace engine
