#pragma once

// The functions game code makes tweens with. All of them add to TweenManager::Instance() and
// return a handle whose settings chain (SetEase, SetLoops, SetUpdate, SetDelay, OnComplete,
// OnUpdate). A tween starts with DefaultEase, one loop and scaled time.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include <glm/vec3.hpp>

#include "engine/tween/PropertyTween.h"
#include "engine/tween/PunchTween.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenManager.h"

namespace engine::tween {

// A value tween: onValue(value) is called on every step with the value from `from` to `to`.
// It has no target; kill it through its handle.
template <class T, class OnValue> TweenHandle To(T from, T to, float duration, OnValue onValue) {
    auto get = [from] {
        return from;
    };
    auto alive = [] {
        return true;
    };
    auto set = [onValue = std::move(onValue)](const T& value) mutable {
        onValue(value);
    };
    using Tw = PropertyTween<T, decltype(alive), decltype(get), decltype(set)>;
    return TweenManager::Instance().Add(
        std::make_shared<Tw>(nullptr, alive, std::move(get), std::move(set), std::move(to), duration));
}

// Tweens a property of a target from its value when the tween starts to `end`. `target` is the
// identity KillTarget matches; alive() is tested before every access, and once it is false the
// tween is killed without completing and get/set are never called again.
template <class T, class Alive, class Get, class Set>
TweenHandle ToProperty(const void* target, Alive alive, Get get, Set set, T end, float duration) {
    using Tw = PropertyTween<T, Alive, Get, Set>;
    return TweenManager::Instance().Add(std::make_shared<Tw>(target, std::move(alive), std::move(get),
                                                             std::move(set), std::move(end), duration));
}

// Punches a 3-D property (see PunchCurve) and settles back on the value it had when the tween
// started. Punches start with the Linear ease: the shape carries its own decay.
template <class Alive, class Get, class Set>
TweenHandle PunchProperty(const void* target, Alive alive, Get get, Set set, glm::vec3 punch, float duration,
                          int32_t vibrato, float elasticity) {
    using Tw = PunchTween<Alive, Get, Set>;
    auto tween = std::make_shared<Tw>(target, std::move(alive), std::move(get), std::move(set), punch,
                                      duration, vibrato, elasticity);
    tween->SetEase(Ease::Linear);
    return TweenManager::Instance().Add(std::move(tween));
}

// Runs action after `seconds` (scaled time unless SetUpdate(TimeMode::Unscaled)). Killing the
// handle first means the action never runs.
TweenHandle DelayedCall(float seconds, std::function<void()> action);

// Kills every running tween of the target, without completing unless asked; returns how many.
inline int32_t KillTarget(const void* target, bool complete = false) {
    return TweenManager::Instance().KillTarget(target, complete);
}

} // namespace engine::tween
