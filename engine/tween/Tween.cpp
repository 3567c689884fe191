/*
 * Carries one tween from its delay through its loops to its end. Advance turns frame time into a
 * loop index and a position, and Sample passes the eased progress to the subclass's Apply. Running
 * out of loops, losing the target and Kill all lead to Finish, which marks the tween ended, may
 * apply the final value, and raises Ended. Finish logs what its callbacks throw, while exceptions
 * from an ordinary step pass to the caller of Advance.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Log.h"

namespace engine::tween {

Tween::Tween(float duration, const void* target) : _duration(std::max(0.0f, duration)), _target(target) {}

void Tween::SetLoops(int32_t loops, LoopType type) {
    // Any negative count means endless and 0 is raised to 1, so -5 gives InfiniteLoops.
    _loops = loops < 0 ? InfiniteLoops : std::max(1, loops);
    _loopType = type;
}

void Tween::SetDelay(float seconds) {
    if (!_started) {
        _delay = std::max(0.0f, seconds);
    }
}

void Tween::Kill(bool complete) {
    if (_ended) {
        return;
    }
    Finish(complete && TargetAlive());
}

void Tween::Advance(float scaledDelta, float unscaledDelta) {
    if (_ended) {
        return;
    }
    if (!TargetAlive()) {
        Finish(false);
        return;
    }
    float delta = std::max(0.0f, _timeMode == TimeMode::Scaled ? scaledDelta : unscaledDelta);
    if (!_started) {
        _waited += delta;
        if (_waited < _delay) {
            return;
        }
        // Time beyond the delay goes into the first loop: with a delay of 0.5, 0.4 waited and a
        // step of 0.2, the tween starts 0.1 seconds in.
        delta = _waited - _delay;
        _started = true;
        Begin();
        // Begin is overridable and may end the tween; going on would apply a value after the end.
        if (_ended) {
            return;
        }
    }
    if (_duration <= 0.0f) {
        // Nothing to animate: a finite tween ends at once, an endless one holds its end value.
        if (_loops == InfiniteLoops) {
            Apply(Evaluate(_ease, 1.0f));
            if (_onUpdate && !_ended) {
                _onUpdate();
            }
            return;
        }
        _loopIndex = _loops;
        Finish(true);
        return;
    }
    _position += delta;
    if (_position >= _duration) {
        // Whole loops passed in this step, counted at once so a long frame costs no more than a
        // short one.
        double passed = std::floor(static_cast<double>(_position) / _duration);
        // With a duration of 0.5 and a position of 1.2, two loops have passed: a two-loop tween
        // finishes here, a longer one goes on at 0.2 in loop index 2.
        if (_loops != InfiniteLoops && static_cast<double>(_loopIndex) + passed >= _loops) {
            _loopIndex = _loops;
            Finish(true);
            return;
        }
        double next = static_cast<double>(_loopIndex) + passed;
        if (_loops == InfiniteLoops) {
            // Wrapping also keeps an endless tween's count within int32_t for the cast below.
            next = std::fmod(next, 1073741824.0); // an even modulus keeps the yoyo's direction
        }
        _loopIndex = static_cast<int32_t>(next);
        _position = static_cast<float>(std::fmod(static_cast<double>(_position), _duration));
    }
    Sample(_position / _duration);
    if (_onUpdate && !_ended) {
        _onUpdate();
    }
}

void Tween::Sample(float loopPosition) {
    // The position is mirrored before easing, so the way back retraces the same curve: 0.25 into
    // loop index 1 samples at 0.75.
    bool backwards = _loopType == LoopType::Yoyo && _loopIndex % 2 == 1;
    Apply(Evaluate(_ease, backwards ? 1.0f - loopPosition : loopPosition));
}

// Depends on the loop setting, not on the current loop, so completing a tween early lands on the
// same value as letting it run out.
void Tween::ApplyFinal() {
    // The end of the last run: a yoyo with an even number of runs ends where it began.
    bool backwards = _loopType == LoopType::Yoyo && _loops != InfiniteLoops && _loops % 2 == 0;
    Apply(Evaluate(_ease, backwards ? 0.0f : 1.0f));
}

void Tween::Finish(bool complete) {
    // Set before any callback runs, so a Kill from inside one returns at once and Ended is raised
    // only once.
    _ended = true;
    if (complete) {
        try {
            // A tween completed during its delay has not read its start value yet.
            if (!_started) {
                _started = true;
                Begin();
            }
            ApplyFinal();
            _completed = true;
            if (_onUpdate) {
                _onUpdate();
            }
            if (_onComplete) {
                _onComplete();
            }
        } catch (const std::exception& error) {
            Log::Exception(error);
        } catch (...) {
            Log::Error("A tween's completion threw an unknown exception.");
        }
    }
    // Kept apart from the completion above, so awaiters are still released when a callback there
    // throws.
    try {
        Ended.Invoke();
    } catch (const std::exception& error) {
        Log::Exception(error);
    } catch (...) {
        Log::Error("A tween's end listener threw an unknown exception.");
    }
}

// A callback that captured its own handle keeps the tween alive in a cycle; clearing it here
// breaks that cycle.
void Tween::ReleaseCallbacks() {
    _onComplete = nullptr;
    _onUpdate = nullptr;
    Ended.Clear();
}

} // namespace engine::tween
