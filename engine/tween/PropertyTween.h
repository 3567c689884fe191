#pragma once

#include <utility>

#include "engine/tween/Tween.h"

namespace engine::tween {

// Tweens one value from what get() reads when the tween starts to a fixed end value, writing it
// through set(value). alive() guards every access to the target. T needs +, - and * float.
template <class T, class Alive, class Get, class Set> class PropertyTween final : public Tween {
public:
    PropertyTween(const void* target, Alive alive, Get get, Set set, T end, float duration)
        : Tween(duration, target), _alive(std::move(alive)), _get(std::move(get)), _set(std::move(set)),
          _start(end), _end(end) {}

    const T& StartValue() const { return _start; }
    const T& EndValue() const { return _end; }

protected:
    bool TargetAlive() const override { return _alive(); }
    void Begin() override { _start = _get(); }
    void Apply(float e) override { _set(_start + (_end - _start) * e); }

private:
    Alive _alive;
    Get _get;
    Set _set;
    T _start;
    T _end;
};

// Waits, then runs its action as OnComplete; it animates nothing.
class DelayedCallTween final : public Tween {
public:
    explicit DelayedCallTween(float seconds) : Tween(seconds, nullptr) {}

protected:
    void Apply(float) override {}
};

} // namespace engine::tween
