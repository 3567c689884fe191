#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Event.h"
#include "engine/tween/Ease.h"

namespace engine::tween {

enum class LoopType {
    Restart, // every loop runs from the start value to the end value
    Yoyo,    // odd loops run back from the end value to the start value
};

enum class TimeMode {
    Scaled,   // advances by the frame's scaled delta (stands still at time scale 0)
    Unscaled, // advances by real time
};

// One running animation: timing, loops, ease and callbacks. Subclasses say what is animated.
//
// Timing: a tween is first advanced in the tween pass after it was made (tweens made during a
// pass wait for the next one). It waits out its delay, then starts: the start value is read at
// that moment, not when the tween was made. Each pass adds the frame's delta of its time mode;
// time past the end of one loop carries into the next. After the last loop the end value is
// applied, then OnComplete runs. A tween whose target is gone is killed before it touches it.
class Tween {
public:
    static constexpr int32_t InfiniteLoops = -1;

    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    void SetEase(Ease ease) { _ease = ease; }
    Ease GetEase() const { return _ease; }
    // loops: number of runs (at least 1), or InfiniteLoops.
    void SetLoops(int32_t loops, LoopType type);
    int32_t Loops() const { return _loops; }
    LoopType GetLoopType() const { return _loopType; }
    void SetTimeMode(TimeMode mode) { _timeMode = mode; }
    TimeMode GetTimeMode() const { return _timeMode; }
    // Seconds to wait before starting; no effect once started.
    void SetDelay(float seconds);
    float Delay() const { return _delay; }
    float Duration() const { return _duration; }
    void SetOnComplete(std::function<void()> callback) { _onComplete = std::move(callback); }
    // Runs after every step that applied a value.
    void SetOnUpdate(std::function<void()> callback) { _onUpdate = std::move(callback); }

    // What KillTarget matches; nullptr for tweens with no target.
    const void* Target() const { return _target; }
    bool IsActive() const { return !_ended; }
    bool IsStarted() const { return _started; }
    bool IsCompleted() const { return _completed; }
    int32_t CompletedLoops() const { return _loopIndex; }
    // Scene that was open when the tween was made; its unloading kills the tween.
    int64_t SceneHandle() const { return _sceneHandle; }
    void SetSceneHandle(int64_t handle) { _sceneHandle = handle; }

    // Ends the tween where it stands; complete = true first jumps to the end value and runs
    // OnComplete. A tween whose target is gone never completes. Ending twice does nothing.
    void Kill(bool complete = false);

    // Raised once when the tween ends, completed or killed (awaiters hang on this).
    Event<> Ended;

    // One step of the tween pass: the deltas of this frame in scaled and unscaled time.
    void Advance(float scaledDelta, float unscaledDelta);
    // Drops the callbacks (and what they captured) of an ended tween; the manager calls it
    // outside any callback.
    void ReleaseCallbacks();

protected:
    Tween(float duration, const void* target);

    virtual bool TargetAlive() const { return true; }
    // The tween starts: read the start value.
    virtual void Begin() {}
    // Apply the value at eased progress e (0 = start value, 1 = end value; may overshoot).
    virtual void Apply(float e) = 0;

private:
    void Sample(float loopPosition);
    void ApplyFinal();
    void Finish(bool complete);

    float _duration;
    const void* _target;
    Ease _ease = DefaultEase;
    int32_t _loops = 1;
    LoopType _loopType = LoopType::Restart;
    TimeMode _timeMode = TimeMode::Scaled;
    float _delay = 0.0f;
    float _waited = 0.0f;
    float _position = 0.0f; // seconds into the current loop
    int32_t _loopIndex = 0;
    bool _started = false;
    bool _ended = false;
    bool _completed = false;
    int64_t _sceneHandle = 0;
    std::function<void()> _onComplete;
    std::function<void()> _onUpdate;
};

} // namespace engine::tween
