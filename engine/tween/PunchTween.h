#pragma once

#include <cstdint>
#include <utility>

#include <glm/vec3.hpp>

#include "engine/tween/Tween.h"

namespace engine::tween {

// The punch shape at progress t in [0, 1], as a multiple of the punch vector. The value is
// pushed out along the punch, swings back through the start and past it, and settles on the
// start: vibrato + 1 half swings (vibrato = how many times it passes back through the start),
// the outward swings reaching the full punch and the swings past the start reaching elasticity
// (0..1) of it, all under an envelope that falls linearly from 1 to 0. Zero at t = 0 and t = 1.
//   curve(t) = (1 - t) * s * (s >= 0 ? 1 : elasticity),  s = sin(pi * (vibrato + 1) * t)
float PunchCurve(float t, int32_t vibrato, float elasticity);

// Punches a 3-D value (a local position) from where it is when the tween starts.
template <class Alive, class Get, class Set> class PunchTween final : public Tween {
public:
    PunchTween(const void* target, Alive alive, Get get, Set set, glm::vec3 punch, float duration,
               int32_t vibrato, float elasticity)
        : Tween(duration, target), _alive(std::move(alive)), _get(std::move(get)), _set(std::move(set)),
          _punch(punch), _vibrato(vibrato), _elasticity(elasticity) {}

    const glm::vec3& StartValue() const { return _start; }

protected:
    bool TargetAlive() const override { return _alive(); }
    void Begin() override { _start = _get(); }
    void Apply(float e) override { _set(_start + _punch * PunchCurve(e, _vibrato, _elasticity)); }

private:
    Alive _alive;
    Get _get;
    Set _set;
    glm::vec3 _punch;
    int32_t _vibrato;
    float _elasticity;
    glm::vec3 _start{0.0f};
};

} // namespace engine::tween
