/*
 * Turns the end of a tween into a completion source.
 */
#include "engine/tween/TweenAwait.h"

namespace engine::tween {

engine::async::CompletionSource<void> CompletionOf(const TweenHandle& handle) {
    engine::async::CompletionSource<void> source;
    if (!handle.IsActive()) {
        source.SetResult();
        return source;
    }
    // Ended is raised only once, so ended tweens must be handled above.
    handle.Get()->Ended.Add([source]() mutable { source.SetResult(); });
    return source;
}

} // namespace engine::tween
