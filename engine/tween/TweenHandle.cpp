/*
 * Forwards a handle's calls to the tween it shares. Settings reach only an active tween, and each
 * returns a copy of the handle sharing that tween, so a chain configures one object.
 */
#include "engine/tween/TweenHandle.h"

namespace engine::tween {

void TweenHandle::Kill(bool complete) const {
    // Only the empty handle needs a test here, since Tween::Kill ignores an ended tween.
    if (_tween) {
        _tween->Kill(complete);
    }
}

TweenHandle TweenHandle::SetEase(Ease ease) const {
    if (IsActive()) {
        _tween->SetEase(ease);
    }
    return *this;
}

TweenHandle TweenHandle::SetLoops(int32_t loops, LoopType type) const {
    if (IsActive()) {
        _tween->SetLoops(loops, type);
    }
    return *this;
}

TweenHandle TweenHandle::SetUpdate(TimeMode mode) const {
    if (IsActive()) {
        _tween->SetTimeMode(mode);
    }
    return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
    if (IsActive()) {
        _tween->SetDelay(seconds);
    }
    return *this;
}

// On an ended tween the callback is dropped, neither stored nor run.
TweenHandle TweenHandle::OnComplete(std::function<void()> callback) const {
    if (IsActive()) {
        _tween->SetOnComplete(std::move(callback));
    }
    return *this;
}

TweenHandle TweenHandle::OnUpdate(std::function<void()> callback) const {
    if (IsActive()) {
        _tween->SetOnUpdate(std::move(callback));
    }
    return *this;
}

} // namespace engine::tween
