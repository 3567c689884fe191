#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Vector.h"

namespace engine {

// What a device reports about one finger when polled: on the screen (Down), lifted (Up) or taken
// away by the system (Canceled). Positions are pixels, origin bottom-left, y up.
struct Contact {
    enum class State { Down, Up, Canceled };
    int32_t FingerId = 0;
    Vector2 Position{0.0f, 0.0f};
    State Is = State::Down;
};

struct MouseState {
    static constexpr int ButtonCount = 3; // 0 left, 1 right, 2 middle
    bool Present = false;                 // a mouse exists at all
    Vector2 Position{0.0f, 0.0f};
    std::array<bool, ButtonCount> Buttons{false, false, false};
    // Wheel movement since the last poll (y > 0: away from the user).
    Vector2 Scroll{0.0f, 0.0f};
};

// One poll of the devices: the fingers the device knows of and the mouse.
struct InputSample {
    std::vector<Contact> Contacts;
    MouseState Mouse;
};

// Where Input reads the devices from, once per frame. Poll fills `sample`, whose Contacts arrive
// empty and whose Mouse holds the previous poll's state. A finger that is down and then missing
// from a later poll counts as lifted at its last position.
class TouchSource {
public:
    virtual ~TouchSource() = default;
    virtual void Poll(InputSample& sample) = 0;
};

} // namespace engine
