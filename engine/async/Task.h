#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/async/AsyncScheduler.h"
#include "engine/core/Cancellation.h"

namespace engine::async {

enum class TaskStatus { Pending, Succeeded, Faulted, Canceled };

template <class T = void> class Task;

namespace detail {

// The scene a task belongs to: the scene open when the task was started. Its waits are
// cancelled when that scene unloads.
int64_t CurrentTaskScene() noexcept;

bool IsCancellation(const std::exception_ptr& error) noexcept;
// Logs an error that escaped a task nobody awaits (cancellations stay quiet).
void ReportUnobserved(const std::exception_ptr& error) noexcept;

class PromiseBase {
public:
    // Eager start: the body runs up to its first suspension inside the call.
    std::suspend_never initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <class P> std::coroutine_handle<> await_suspend(std::coroutine_handle<P> handle) noexcept {
            PromiseBase& promise = handle.promise();
            if (promise.Continuation) {
                return promise.Continuation;
            }
            if (promise.AwaiterWait) {
                const WaiterId wait = *promise.AwaiterWait;
                promise.AwaiterWait.reset();
                if (AsyncScheduler::Instance().Complete(wait, WaitOutcome::Done)) {
                    return std::noop_coroutine(); // the awaiter has read the outcome and owns the frame
                }
            }
            if (promise.Detached) {
                // Nobody holds the task any more: report what escaped and free the frame.
                if (promise.Error) {
                    ReportUnobserved(promise.Error);
                }
                handle.destroy();
            }
            return std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }

    void unhandled_exception() noexcept {
        Error = std::current_exception();
        Canceled = IsCancellation(Error);
    }

    // Scene handle recorded when the task started.
    int64_t Scene = CurrentTaskScene();
    std::coroutine_handle<> Continuation;
    // Used instead of Continuation when the awaiting task belongs to another scene: it then waits
    // in the scheduler, where the unloading of its own scene can end the wait.
    std::optional<WaiterId> AwaiterWait;
    std::exception_ptr Error;
    bool Canceled = false;
    // The owning Task let go of the frame before it finished; the frame frees itself at the end.
    bool Detached = false;
    // Someone read the result or the error.
    bool Observed = false;
};

// The scene of the awaiting task, or the open scene for another kind of coroutine.
template <class P> int64_t SceneOf(std::coroutine_handle<P> handle) {
    if constexpr (std::is_base_of_v<PromiseBase, P>) {
        return handle.promise().Scene;
    } else {
        return CurrentTaskScene();
    }
}

template <class T> class Promise : public PromiseBase {
public:
    Task<T> get_return_object() noexcept;
    template <class U> void return_value(U&& value) { Value.emplace(std::forward<U>(value)); }
    std::optional<T> Value;
};

template <> class Promise<void> : public PromiseBase {
public:
    Task<void> get_return_object() noexcept;
    void return_void() noexcept {}
};

} // namespace detail

// A coroutine on the main thread. It starts at once and runs until its first wait; awaiting it
// from another task resumes that task when it ends (at once when it has already ended) and
// rethrows its error. Dropping or forgetting an unfinished task lets it run on by itself; an
// error other than a cancellation that nobody observes is logged as an unobserved error.
template <class T> class [[nodiscard]] Task {
public:
    using promise_type = detail::Promise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    Task() noexcept = default;
    explicit Task(Handle handle) noexcept : _handle(handle) {}
    Task(Task&& other) noexcept : _handle(std::exchange(other._handle, nullptr)) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Release();
            _handle = std::exchange(other._handle, nullptr);
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Release(); }

    bool IsValid() const noexcept { return static_cast<bool>(_handle); }
    bool IsCompleted() const noexcept { return _handle && _handle.done(); }
    TaskStatus Status() const noexcept {
        if (!IsCompleted()) {
            return TaskStatus::Pending;
        }
        const auto& promise = _handle.promise();
        if (!promise.Error) {
            return TaskStatus::Succeeded;
        }
        return promise.Canceled ? TaskStatus::Canceled : TaskStatus::Faulted;
    }

    // The outcome of a finished task: its value, or its error rethrown.
    T Result() & { return Take<false>(_handle); }
    T Result() && { return Take<true>(_handle); }

    // Lets the task run on unobserved. Same as dropping it; says so in the code.
    void Forget() noexcept { Release(); }

    template <bool Move> struct Awaiter {
        Handle Coroutine;
        detail::WaitResult Wait;

        bool await_ready() const noexcept { return !Coroutine || Coroutine.done(); }
        template <class P> bool await_suspend(std::coroutine_handle<P> awaiting) {
            auto& promise = Coroutine.promise();
            if (promise.Continuation || promise.AwaiterWait) {
                throw std::logic_error("A task can be awaited by one awaiter at a time.");
            }
            const int64_t scene = detail::SceneOf(awaiting);
            if (scene == 0 || scene == promise.Scene) {
                promise.Continuation = awaiting;
                return true;
            }
            auto& scheduler = AsyncScheduler::Instance();
            if (scheduler.IsSceneUnloaded(scene)) {
                Wait.Outcome = detail::WaitOutcome::Canceled;
                return false;
            }
            AsyncScheduler::Request request;
            request.Kind = detail::WaitKind::External;
            request.Scene = scene;
            promise.AwaiterWait = scheduler.Add(std::move(request), awaiting, &Wait);
            return true;
        }
        T await_resume() {
            // A task dropped by its owner while this awaiter waited is freed here, once read.
            struct FreeDetached {
                Handle Coroutine;
                ~FreeDetached() {
                    if (Coroutine && Coroutine.done() && Coroutine.promise().Detached) {
                        Coroutine.destroy();
                    }
                }
            } freeDetached{Coroutine};
            if (Wait.Outcome == detail::WaitOutcome::Canceled) {
                // Our scene is unloading; the other task runs on without us.
                Coroutine.promise().AwaiterWait.reset();
                throw OperationCanceledException();
            }
            return Take<Move>(Coroutine);
        }
    };
    Awaiter<false> operator co_await() & noexcept { return {_handle, {}}; }
    Awaiter<true> operator co_await() && noexcept { return {_handle, {}}; }

private:
    template <bool Move> static T Take(Handle handle) {
        if (!handle) {
            throw std::logic_error("The task is empty.");
        }
        if (!handle.done()) {
            throw std::logic_error("The task has not finished.");
        }
        auto& promise = handle.promise();
        promise.Observed = true;
        if (promise.Error) {
            std::rethrow_exception(promise.Error);
        }
        if constexpr (!std::is_void_v<T>) {
            if constexpr (Move || !std::is_copy_constructible_v<T>) {
                return std::move(*promise.Value);
            } else {
                return *promise.Value;
            }
        }
    }

    void Release() noexcept {
        if (!_handle) {
            return;
        }
        auto handle = std::exchange(_handle, nullptr);
        auto& promise = handle.promise();
        if (handle.done()) {
            if (promise.Error && !promise.Observed) {
                ReportUnobserved(promise.Error);
            }
            handle.destroy();
        } else {
            promise.Detached = true;
        }
    }

    static void ReportUnobserved(const std::exception_ptr& error) noexcept {
        detail::ReportUnobserved(error);
    }

    Handle _handle;
};

template <class T> Task<T> detail::Promise<T>::get_return_object() noexcept {
    return Task<T>(Task<T>::Handle::from_promise(*this));
}
inline Task<void> detail::Promise<void>::get_return_object() noexcept {
    return Task<void>(Task<void>::Handle::from_promise(*this));
}

// Fire and forget: the task runs on; a cancellation ends it quietly, any other error is logged.
template <class T> void Forget(Task<T>&& task) noexcept {
    task.Forget();
}

// An already finished task.
Task<void> CompletedTask();

} // namespace engine::async
