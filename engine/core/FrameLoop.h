#pragma once

#include <chrono>
#include <cstdint>

namespace engine {

// One frame, in this order:
//   Time::BeginFrame
//   1 every FrameSystem's OnInput, then every OnPointerEvents
//   2 start of components that woke or were switched on since the last frame
//   3 (a) OnAsyncPass of every system, (b) every active component's Update,
//     (c) routines due this frame resume, (d) OnTweens
//   4 every active component's LateUpdate
//   5 OnDraw
//   6 what was destroyed during the frame is removed; a pending scene load advances or is applied
class FrameLoop {
public:
    static void RunFrame(double unscaledDelta);
    // Unloads the scene, ends every routine, forgets scenes and resets the clock (tests, shutdown).
    // Registered frame systems stay.
    static void Reset();
};

// Where the length of each frame comes from.
class FrameClock {
public:
    virtual ~FrameClock() = default;
    // Seconds of unscaled time for the next frame.
    virtual double NextDelta() = 0;
};

// Headless: every frame has the same length.
class FixedStepClock : public FrameClock {
public:
    explicit FixedStepClock(double step) : _step(step > 0.0 ? step : 1.0 / 60.0) {}
    double NextDelta() override { return _step; }
    double Step() const { return _step; }

private:
    double _step;
};

// Window: the real time since the previous frame (the first frame is 0), at most MaxDelta so a stall
// does not jump the game ahead.
class RealTimeClock : public FrameClock {
public:
    static constexpr double MaxDelta = 1.0 / 3.0;
    double NextDelta() override;

private:
    std::chrono::steady_clock::time_point _last{};
    bool _started = false;
};

} // namespace engine
