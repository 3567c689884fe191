#pragma once

#include <cstdint>

namespace engine {

// The frame clock. The frame loop owns it and advances it once per frame; everyone else reads.
class Time {
public:
    // Seconds of this frame in scaled time (time scale applied; 0 while paused).
    static float DeltaTime() { return _deltaTime; }
    static float UnscaledDeltaTime() { return _unscaledDeltaTime; }
    // Seconds since the loop began, scaled and unscaled ("real time").
    static double TimeSinceStart() { return _time; }
    static double UnscaledTimeSinceStart() { return _unscaledTime; }
    static float TimeScale() { return _timeScale; }
    // Negative scales are treated as 0.
    static void SetTimeScale(float scale) { _timeScale = scale > 0.0f ? scale : 0.0f; }
    // Frames begun since the loop began; the first frame is 1.
    static int64_t FrameCount() { return _frameCount; }

    // Called by the frame loop at the start of a frame.
    static void BeginFrame(double unscaledDelta);
    // Back to the state of a new process (tests).
    static void Reset();

private:
    static inline float _deltaTime = 0.0f;
    static inline float _unscaledDeltaTime = 0.0f;
    static inline double _time = 0.0;
    static inline double _unscaledTime = 0.0;
    static inline float _timeScale = 1.0f;
    static inline int64_t _frameCount = 0;
};

} // namespace engine
