#pragma once

#include <coroutine>
#include <functional>
#include <type_traits>

#include "engine/async/AsyncScheduler.h"
#include "engine/async/Task.h"
#include "engine/core/Cancellation.h"

namespace engine::async {

namespace detail {

void ThrowWaitResult(const WaitResult& result);

// A wait handled by the scheduler's per-frame pass. Fails at once when the token is already
// cancelled or the task's scene has been unloaded.
class SchedulerWait {
public:
    explicit SchedulerWait(AsyncScheduler::Request request) : _request(std::move(request)) {}

    bool await_ready() noexcept {
        if (_request.Token.IsCancellationRequested()) {
            _result.Outcome = WaitOutcome::Canceled;
            return true;
        }
        return false;
    }
    template <class P> bool await_suspend(std::coroutine_handle<P> awaiting) {
        _request.Scene = SceneOf(awaiting);
        auto& scheduler = AsyncScheduler::Instance();
        if (scheduler.IsSceneUnloaded(_request.Scene)) {
            _result.Outcome = WaitOutcome::Canceled;
            return false;
        }
        scheduler.Add(std::move(_request), awaiting, &_result);
        return true;
    }
    void await_resume() const { ThrowWaitResult(_result); }

private:
    AsyncScheduler::Request _request;
    WaitResult _result;
};

} // namespace detail

// Resumes in the next frame's async pass.
detail::SchedulerWait Yield(CancellationToken token = {});
// The same wait as Yield.
detail::SchedulerWait NextFrame(CancellationToken token = {});
// Seconds of scaled time, counted in the async pass from the next frame on (time scale 0 stops it).
detail::SchedulerWait Delay(double seconds, CancellationToken token = {});
// Seconds of unscaled (real) time, counted in the async pass from the next frame on.
detail::SchedulerWait DelayUnscaled(double seconds, CancellationToken token = {});
// Tests the condition once per async pass, the first time in the next frame's pass, never inside
// this call. An error thrown by the condition ends the wait with that error.
detail::SchedulerWait WaitUntil(std::function<bool()> condition, CancellationToken token = {});

} // namespace engine::async
