#pragma once

// Tweens of a target held by a weak reference (engine::Ref<T>, or anything with alive() and
// get()). They are templates over the target's type, so any component with the named accessors
// can be tweened: Move/MoveLocal need Position/LocalPosition and their setters, Scale needs
// LocalScale, AnchorPos needs AnchoredPosition, Fade needs Alpha. The target is tested before
// every access; once it is dead the tween is killed without completing.

#include <concepts>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Object.h"
#include "engine/tween/Tweens.h"

namespace engine::tween {

template <class R>
concept RefLike = requires(const R& ref) {
    { ref.alive() } -> std::convertible_to<bool>;
    { ref.get() } -> std::convertible_to<const void*>;
};

// The identity KillTarget matches: the target object's address (nullptr when dead).
// Engine objects are identified by their Object base, so a Ref<Transform> and a Ref<Component>
// to one component match each other.
template <RefLike R> const void* TargetIdentity(const R& ref) {
    if (!ref.alive()) {
        return nullptr;
    }
    if constexpr (std::is_convertible_v<decltype(ref.get()), const engine::Object*>) {
        return static_cast<const void*>(static_cast<const engine::Object*>(ref.get()));
    } else {
        return static_cast<const void*>(ref.get());
    }
}

// Tweens what get(target) reads to `end`, writing through set(target, value).
template <RefLike R, class Get, class Set, class V>
TweenHandle ToMember(const R& target, Get get, Set set, V end, float duration) {
    return ToProperty(
        TargetIdentity(target), [target] { return static_cast<bool>(target.alive()); },
        [target, get = std::move(get)] { return static_cast<V>(get(*target.get())); },
        [target, set = std::move(set)](const V& value) { set(*target.get(), value); }, std::move(end),
        duration);
}

template <RefLike R, class Get, class Set>
TweenHandle PunchMember(const R& target, Get get, Set set, glm::vec3 punch, float duration, int32_t vibrato,
                        float elasticity) {
    return PunchProperty(
        TargetIdentity(target), [target] { return static_cast<bool>(target.alive()); },
        [target, get = std::move(get)] { return static_cast<glm::vec3>(get(*target.get())); },
        [target, set = std::move(set)](const glm::vec3& value) { set(*target.get(), value); }, punch,
        duration, vibrato, elasticity);
}

// A value tween tied to an owner (the component whose state onValue changes): it is killed
// when the owner dies, and KillTarget(owner) ends it.
template <RefLike R, class T, class OnValue>
TweenHandle To(const R& owner, T from, T to, float duration, OnValue onValue) {
    return ToProperty(
        TargetIdentity(owner), [owner] { return static_cast<bool>(owner.alive()); }, [from] { return from; },
        [onValue = std::move(onValue)](const T& value) mutable { onValue(value); }, std::move(to), duration);
}

// A delayed call tied to an owner: it never runs once the owner is dead.
template <RefLike R> TweenHandle DelayedCall(const R& owner, float seconds, std::function<void()> action) {
    return ToProperty(
               TargetIdentity(owner), [owner] { return static_cast<bool>(owner.alive()); },
               [] { return 0.0f; }, [](float) {}, 0.0f, seconds)
        .SetEase(Ease::Linear)
        .OnComplete(std::move(action));
}

// World position.
template <RefLike R> TweenHandle Move(const R& target, glm::vec3 end, float duration) {
    return ToMember(
        target, [](const auto& t) { return t.Position(); },
        [](auto& t, const glm::vec3& v) { t.SetPosition(v); }, end, duration);
}

template <RefLike R> TweenHandle MoveLocal(const R& target, glm::vec3 end, float duration) {
    return ToMember(
        target, [](const auto& t) { return t.LocalPosition(); },
        [](auto& t, const glm::vec3& v) { t.SetLocalPosition(v); }, end, duration);
}

// Local scale.
template <RefLike R> TweenHandle Scale(const R& target, glm::vec3 end, float duration) {
    return ToMember(
        target, [](const auto& t) { return t.LocalScale(); },
        [](auto& t, const glm::vec3& v) { t.SetLocalScale(v); }, end, duration);
}

// Anchored position of a UI rect transform.
template <RefLike R> TweenHandle AnchorPos(const R& target, glm::vec2 end, float duration) {
    return ToMember(
        target, [](const auto& t) { return t.AnchoredPosition(); },
        [](auto& t, const glm::vec2& v) { t.SetAnchoredPosition(v); }, end, duration);
}

// Alpha of a UI group.
template <RefLike R> TweenHandle Fade(const R& target, float alpha, float duration) {
    return ToMember(
        target, [](const auto& t) { return t.Alpha(); }, [](auto& t, float v) { t.SetAlpha(v); }, alpha,
        duration);
}

// Punch of the local position; see PunchCurve.
template <RefLike R>
TweenHandle PunchLocalPosition(const R& target, glm::vec3 punch, float duration, int32_t vibrato,
                               float elasticity) {
    return PunchMember(
        target, [](const auto& t) { return t.LocalPosition(); },
        [](auto& t, const glm::vec3& v) { t.SetLocalPosition(v); }, punch, duration, vibrato, elasticity);
}

// Kills every running tween of the target (see TweenManager::KillTarget).
template <RefLike R> int32_t KillTarget(const R& target, bool complete = false) {
    return TweenManager::Instance().KillTarget(TargetIdentity(target), complete);
}

template <RefLike R> bool IsTweening(const R& target) {
    return TweenManager::Instance().IsTweening(TargetIdentity(target));
}

} // namespace engine::tween
