#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchSource.h"

namespace engine {

// Touches and the mouse as they stand in this frame. The frame loop's input step (step 1, before
// pointer events) polls the source once; everything here reads that one sample.
//
// Touch order is stable: fingers are listed in the order they touched down, a finger keeps its
// place through its Ended/Canceled frame, and the ones after it move up a place in the frame after.
class Input {
public:
    // The device to read; nullptr reads nothing. The source must outlive its use.
    static void SetSource(TouchSource* source);
    static TouchSource* Source() { return _source; }

    static int32_t TouchCount() { return static_cast<int32_t>(_touches.size()); }
    // Throws std::out_of_range for an index outside 0..TouchCount-1.
    static const Touch& GetTouch(int32_t index);
    static const std::vector<Touch>& Touches() { return _touches; }

    // Buttons: 0 left, 1 right, 2 middle. Down/Up are true only in the frame of the change.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    // Pixels, origin bottom-left, y up; z is 0.
    static Vector3 MousePosition();
    static Vector2 MouseScrollDelta() { return _mouse.Scroll; }
    static bool MousePresent() { return _mouse.Present; }

    // Reads the source; the frame loop's input step calls it once per frame.
    static void Update();
    // Makes sure the input step is part of the frame loop (done by SetSource).
    static void EnsureRegistered();
    // No source, no touches, mouse released (tests).
    static void Reset();

private:
    struct Tracked {
        int32_t FingerId;
        Vector2 Position;
        bool EndPending; // lifted within the poll it touched down in: ends in the next frame
    };

    static inline TouchSource* _source = nullptr;
    static inline InputSample _sample;
    static inline std::vector<Tracked> _tracked;
    static inline std::vector<Touch> _touches;
    static inline MouseState _mouse;
    static inline MouseState _previousMouse;
};

} // namespace engine
