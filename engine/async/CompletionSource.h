#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/async/AsyncScheduler.h"
#include "engine/async/Awaitables.h"
#include "engine/async/Task.h"
#include "engine/core/Cancellation.h"

namespace engine::async {

namespace detail {

struct CompletionStateBase {
    bool Completed = false;
    bool Canceled = false;
    std::exception_ptr Error;
    std::vector<WaiterId> Waiters;

    // Resumes every waiting task now, in the order they began to wait.
    void ResumeWaiters() {
        auto waiters = std::move(Waiters);
        Waiters.clear();
        for (WaiterId id : waiters) {
            AsyncScheduler::Instance().Complete(id, WaitOutcome::Done);
        }
    }
};

template <class T> struct CompletionState : CompletionStateBase { std::optional<T> Value; };
template <> struct CompletionState<void> : CompletionStateBase {};

} // namespace detail

// An operation that something outside the task world completes later (a tween, a load, a
// callback). Tasks await it (`co_await source` or `co_await source.Task()`); completing it resumes
// them at once, inside the completing call. Only the first SetResult/SetException/SetCanceled
// counts. Copies share one operation. A waiting task belongs to its scene like any wait: it is cancelled when
// that scene unloads, and by the token given to Wait.
//
// To make something else awaitable (a tween, a playback): give it a CompletionSource<void>
// completed when it ends (SetResult on completion, also when killed), and hand out source.Task().
template <class T = void> class CompletionSource {
public:
    CompletionSource() : _state(std::make_shared<detail::CompletionState<T>>()) {}

    bool IsCompleted() const { return _state->Completed; }

    template <class U = T>
    requires(!std::is_void_v<T> && std::is_convertible_v<U&&, T>) bool SetResult(U&& value) {
        if (_state->Completed) {
            return false;
        }
        _state->Value.emplace(std::forward<U>(value));
        return Finish();
    }
    bool SetResult() requires std::is_void_v<T> { return !_state->Completed && Finish(); }
    bool SetException(std::exception_ptr error) {
        if (_state->Completed) {
            return false;
        }
        _state->Error = std::move(error);
        return Finish();
    }
    bool SetCanceled() {
        if (_state->Completed) {
            return false;
        }
        _state->Canceled = true;
        return Finish();
    }

    class Awaiter {
    public:
        Awaiter(std::shared_ptr<detail::CompletionState<T>> state, CancellationToken token)
            : _state(std::move(state)), _token(std::move(token)) {}
        bool await_ready() noexcept {
            if (!_state->Completed && _token.IsCancellationRequested()) {
                _wait.Outcome = detail::WaitOutcome::Canceled;
                return true;
            }
            return _state->Completed;
        }
        template <class P> bool await_suspend(std::coroutine_handle<P> awaiting) {
            AsyncScheduler::Request request;
            request.Kind = detail::WaitKind::External;
            request.Token = _token;
            request.Scene = detail::SceneOf(awaiting);
            auto& scheduler = AsyncScheduler::Instance();
            if (scheduler.IsSceneUnloaded(request.Scene)) {
                _wait.Outcome = detail::WaitOutcome::Canceled;
                return false;
            }
            _state->Waiters.push_back(scheduler.Add(std::move(request), awaiting, &_wait));
            return true;
        }
        T await_resume() {
            detail::ThrowWaitResult(_wait);
            if (_state->Canceled) {
                throw OperationCanceledException();
            }
            if (_state->Error) {
                std::rethrow_exception(_state->Error);
            }
            if constexpr (!std::is_void_v<T>) {
                return *_state->Value;
            }
        }

    private:
        std::shared_ptr<detail::CompletionState<T>> _state;
        CancellationToken _token;
        detail::WaitResult _wait;
    };

    Awaiter operator co_await() const { return Awaiter(_state, {}); }
    // Waits for the outcome; the token ends the wait (at the next async pass) without completing
    // the source.
    Awaiter Wait(CancellationToken token) const { return Awaiter(_state, std::move(token)); }
    // A task that ends with the source's outcome.
    engine::async::Task<T> Task() const { return AwaitState(_state); }

private:
    bool Finish() {
        auto state = _state; // a resumed task may destroy this source
        state->Completed = true;
        state->ResumeWaiters();
        return true;
    }
    // A plain function, not a capturing lambda: the state is a parameter copied into the frame.
    static engine::async::Task<T> AwaitState(std::shared_ptr<detail::CompletionState<T>> state) {
        co_return co_await Awaiter(std::move(state), {});
    }

    std::shared_ptr<detail::CompletionState<T>> _state;
};

} // namespace engine::async
