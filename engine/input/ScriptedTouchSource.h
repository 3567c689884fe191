#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "engine/input/TouchSource.h"

namespace engine {

// A touch source for tests: each poll takes the next scripted frame. A frame lists the fingers
// the device reports then (a finger left out of a frame after being down counts as lifted) and,
// optionally, a new mouse state; the mouse otherwise keeps its last state. With no frames left a
// poll reports no fingers.
//
//     source.Frame().Down(0, {100, 200});
//     source.Frame().Down(0, {110, 200});
//     source.Frame().Up(0, {110, 200});
class ScriptedTouchSource : public TouchSource {
public:
    class FrameScript {
    public:
        FrameScript& Down(int32_t fingerId, Vector2 position);
        FrameScript& Up(int32_t fingerId, Vector2 position);
        FrameScript& Cancel(int32_t fingerId, Vector2 position);
        // Mouse state for this frame and after.
        FrameScript& Mouse(Vector2 position, bool left = false, bool right = false, bool middle = false,
                           Vector2 scroll = Vector2(0.0f));

    private:
        friend class ScriptedTouchSource;
        std::vector<Contact> _contacts;
        std::optional<MouseState> _mouse;
    };

    // Appends a frame to the script and returns it for filling.
    FrameScript& Frame();
    // Appends `count` frames with no fingers.
    void Idle(int count);
    size_t FramesLeft() const { return _frames.size(); }

    void Poll(InputSample& sample) override;

private:
    std::deque<FrameScript> _frames;
};

} // namespace engine
