/*
 * Builds the awaiters for frame, delay and condition waits, and turns a finished wait's result
 * into a normal return or an exception. The factories pack their arguments into a scheduler
 * request through one helper. Nothing is registered until the returned object is awaited, so a
 * delay counts from the co_await, not from the call.
 */
#include "engine/async/Awaitables.h"

#include <stdexcept>

namespace engine::async {

namespace detail {

void ThrowWaitResult(const WaitResult& result) {
    switch (result.Outcome) {
    case WaitOutcome::Canceled:
        throw OperationCanceledException();
    case WaitOutcome::Failed:
        // Failed must come with a non-null Error: rethrowing a null exception_ptr is undefined.
        std::rethrow_exception(result.Error);
    // Pending is left when an awaiter was ready without suspending, such as one on an already
    // completed source, so it counts as success.
    case WaitOutcome::Pending:
    case WaitOutcome::Done:
        return;
    }
}

} // namespace detail

namespace {
detail::SchedulerWait Make(detail::WaitKind kind, double seconds, std::function<bool()> condition,
                           CancellationToken token) {
    AsyncScheduler::Request request;
    request.Kind = kind;
    request.Seconds = seconds;
    request.Condition = std::move(condition);
    request.Token = std::move(token);
    return detail::SchedulerWait(std::move(request));
}
} // namespace

detail::SchedulerWait Yield(CancellationToken token) {
    return Make(detail::WaitKind::Frame, 0.0, nullptr, std::move(token));
}

detail::SchedulerWait NextFrame(CancellationToken token) {
    return Yield(std::move(token));
}

detail::SchedulerWait Delay(double seconds, CancellationToken token) {
    return Make(detail::WaitKind::ScaledDelay, seconds, nullptr, std::move(token));
}

detail::SchedulerWait DelayUnscaled(double seconds, CancellationToken token) {
    return Make(detail::WaitKind::UnscaledDelay, seconds, nullptr, std::move(token));
}

detail::SchedulerWait WaitUntil(std::function<bool()> condition, CancellationToken token) {
    // Checked here so that the caller gets the error from the call itself, before any co_await,
    // rather than from a later pass that calls an empty function.
    if (!condition) {
        throw std::invalid_argument("WaitUntil needs a condition.");
    }
    return Make(detail::WaitKind::Condition, 0.0, std::move(condition), std::move(token));
}

} // namespace engine::async
