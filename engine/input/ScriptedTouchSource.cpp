/*
 * Keeps a queue of scripted frames: each is appended at the back, filled through calls that return
 * the same frame so they can be chained, and consumed from the front by one poll.
 */
#include "engine/input/ScriptedTouchSource.h"

namespace engine {

ScriptedTouchSource::FrameScript& ScriptedTouchSource::FrameScript::Down(int32_t fingerId, Vector2 position) {
    _contacts.push_back(Contact{fingerId, position, Contact::State::Down});
    return *this;
}

ScriptedTouchSource::FrameScript& ScriptedTouchSource::FrameScript::Up(int32_t fingerId, Vector2 position) {
    _contacts.push_back(Contact{fingerId, position, Contact::State::Up});
    return *this;
}

ScriptedTouchSource::FrameScript& ScriptedTouchSource::FrameScript::Cancel(int32_t fingerId,
                                                                           Vector2 position) {
    _contacts.push_back(Contact{fingerId, position, Contact::State::Canceled});
    return *this;
}

ScriptedTouchSource::FrameScript& ScriptedTouchSource::FrameScript::Mouse(Vector2 position, bool left,
                                                                          bool right, bool middle,
                                                                          Vector2 scroll) {
    MouseState mouse;
    mouse.Present = true;
    mouse.Position = position;
    mouse.Buttons = {left, right, middle};
    mouse.Scroll = scroll;
    _mouse = mouse;
    return *this;
}

// The reference stays valid while further frames are appended, since growing a deque at its end
// does not invalidate references to its elements; it dies when the poll that plays this frame
// removes it.
ScriptedTouchSource::FrameScript& ScriptedTouchSource::Frame() {
    _frames.emplace_back();
    return _frames.back();
}

void ScriptedTouchSource::Idle(int count) {
    for (int i = 0; i < count; ++i) {
        _frames.emplace_back();
    }
}

void ScriptedTouchSource::Poll(InputSample& sample) {
    if (_frames.empty()) {
        return;
    }
    FrameScript& frame = _frames.front();
    sample.Contacts = frame._contacts;
    // A frame without a mouse state leaves sample.Mouse as the caller passed it, which is how the
    // last state carries over.
    if (frame._mouse) {
        sample.Mouse = *frame._mouse;
    }
    _frames.pop_front();
}

} // namespace engine
