#pragma once

#include <functional>
#include <memory>

#include "engine/tween/Tween.h"

namespace engine::tween {

// A caller's hold on one tween, or none. The settings return the handle so they chain:
//   _inertia = To(v, glm::vec2(0.0f), 0.5f, onValue).SetEase(Ease::OutQuad);
// Every operation on an empty or ended handle does nothing.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::shared_ptr<Tween> tween) : _tween(std::move(tween)) {}

    // True while the tween runs (made, not yet completed or killed).
    bool IsActive() const { return _tween && _tween->IsActive(); }
    bool IsCompleted() const { return _tween && _tween->IsCompleted(); }
    // Holds a tween, running or not.
    bool IsSet() const { return _tween != nullptr; }
    Tween* Get() const { return _tween.get(); }
    const std::shared_ptr<Tween>& Shared() const { return _tween; }

    // Ends the tween where it stands, without OnComplete; complete = true jumps to the end first.
    void Kill(bool complete = false) const;
    // Forgets the tween (it keeps running).
    void Reset() { _tween.reset(); }

    TweenHandle SetEase(Ease ease) const;
    TweenHandle SetLoops(int32_t loops, LoopType type = LoopType::Restart) const;
    TweenHandle SetUpdate(TimeMode mode) const;
    TweenHandle SetDelay(float seconds) const;
    TweenHandle OnComplete(std::function<void()> callback) const;
    TweenHandle OnUpdate(std::function<void()> callback) const;

    bool operator==(const TweenHandle& other) const { return _tween == other._tween; }

private:
    std::shared_ptr<Tween> _tween;
};

} // namespace engine::tween
