#pragma once

// Awaiting a tween from an engine::async task:
//   co_await Move(rig, target, 1.0f).SetEase(Ease::InOutQuad);
// The wait ends when the tween ends, completed or killed (a killed tween lets its awaiter go on;
// it is not an error). A task waiting on a tween belongs to its scene like any wait.

#include "engine/async/CompletionSource.h"
#include "engine/core/Cancellation.h"
#include "engine/tween/TweenHandle.h"

namespace engine::tween {

// A source that is completed when the tween ends; already completed for an ended or empty handle.
engine::async::CompletionSource<void> CompletionOf(const TweenHandle& handle);

// A task that ends when the tween ends.
inline engine::async::Task<void> AsTask(const TweenHandle& handle) {
    return CompletionOf(handle).Task();
}

// Waits for the tween; a cancelled token ends the wait (with OperationCanceledException) without
// killing the tween.
inline auto WaitFor(const TweenHandle& handle, CancellationToken token) {
    return CompletionOf(handle).Wait(std::move(token));
}

inline auto operator co_await(const TweenHandle& handle) {
    return CompletionOf(handle).operator co_await();
}

} // namespace engine::tween
