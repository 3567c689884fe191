/*
 * Builds a delayed call from a tween whose completion callback is the action, so killing it
 * without completing skips the action.
 */
#include "engine/tween/Tweens.h"

namespace engine::tween {

TweenHandle DelayedCall(float seconds, std::function<void()> action) {
    auto tween = std::make_shared<DelayedCallTween>(seconds);
    tween->SetOnComplete(std::move(action));
    return TweenManager::Instance().Add(std::move(tween));
}

} // namespace engine::tween
