#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Component;

namespace detail {

enum class RoutineWait { NextFrame, ScaledSeconds, RealtimeSeconds, OtherRoutine };

// One started routine: its frames (outermost first, the running nested one last) and what it waits for.
struct RoutineState {
    Component* Owner = nullptr;
    std::vector<std::coroutine_handle<>> Frames;
    RoutineWait Wait = RoutineWait::NextFrame;
    double Until = 0.0;
    int64_t WaitFrame = 0;
    std::weak_ptr<RoutineState> WaitFor;
    bool Running = false;
    bool Stopped = false;
    bool Finished = false;

    bool Ended() const { return Stopped || Finished; }
    void SetWait(RoutineWait wait, double until);
};

} // namespace detail

// Identifies a started routine; empty when starting failed.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineState> state) : _state(std::move(state)) {}
    bool IsRunning() const {
        auto state = _state.lock();
        return state && !state->Ended();
    }
    bool operator==(const RoutineHandle& other) const {
        return !_state.owner_before(other._state) && !other._state.owner_before(_state);
    }

    // co_await handle: the awaiting routine resumes in the first routine pass (of a later frame) that
    // finds this one ended.
    bool await_ready() const { return !IsRunning(); }
    template <class Promise> void await_suspend(std::coroutine_handle<Promise> awaiting) const {
        awaiting.promise().State->SetWait(detail::RoutineWait::OtherRoutine, 0.0);
        awaiting.promise().State->WaitFor = _state;
    }
    void await_resume() const {}

private:
    friend class Component;
    std::weak_ptr<detail::RoutineState> _state;
};

// A component routine: a coroutine started with Component::StartRoutine. Write it as a member
// function (or a free function taking its parameters by value), not as a capturing lambda:
//
//     engine::Routine Blink(float period) {
//         while (true) {
//             co_await engine::WaitForSeconds(period);  // scaled time
//             co_yield nullptr;                          // one frame
//             co_await Fade(0.5f);                       // nested: starts now, continues when it ends
//         }
//     }
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) noexcept {
            auto continuation = finished.promise().Continuation;
            return continuation ? continuation : std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };

    struct NextFrameAwaiter {
        bool await_ready() noexcept { return false; }
        void await_suspend(Handle awaiting) noexcept {
            awaiting.promise().State->SetWait(detail::RoutineWait::NextFrame, 0.0);
        }
        void await_resume() noexcept {}
    };

    struct promise_type {
        detail::RoutineState* State = nullptr;
        std::coroutine_handle<> Continuation;
        std::exception_ptr Error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { Error = std::current_exception(); }
        // co_yield nullptr waits one frame.
        NextFrameAwaiter yield_value(std::nullptr_t) noexcept { return {}; }
    };

    // co_await of a nested routine: it starts at once; the parent continues when it ends, and an
    // error that ends it is rethrown in the parent.
    struct NestedAwaiter {
        Handle Child;
        bool await_ready() noexcept { return !Child; }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept {
            auto& child = Child.promise();
            child.State = parent.promise().State;
            child.Continuation = parent;
            child.State->Frames.push_back(Child);
            return Child;
        }
        void await_resume() {
            if (!Child) {
                return;
            }
            auto error = Child.promise().Error;
            auto& frames = Child.promise().State->Frames;
            frames.pop_back();
            Child.destroy();
            Child = nullptr;
            if (error) {
                std::rethrow_exception(error);
            }
        }
    };

    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (_handle) {
                _handle.destroy();
            }
            _handle = std::exchange(other._handle, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (_handle) {
            _handle.destroy();
        }
    }

    NestedAwaiter operator co_await() && noexcept { return NestedAwaiter{std::exchange(_handle, nullptr)}; }

    // Gives up the coroutine frame (the scheduler owns it from now on).
    Handle Release() noexcept { return std::exchange(_handle, nullptr); }

private:
    explicit Routine(Handle handle) : _handle(handle) {}
    Handle _handle;
};

// Waits the given seconds of scaled time (never ends while the time scale is 0).
struct WaitForSeconds {
    explicit WaitForSeconds(float seconds) : Seconds(seconds) {}
    float Seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle awaiting) const noexcept;
    void await_resume() const noexcept {}
};

// Waits the given seconds of unscaled (real) time.
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float seconds) : Seconds(seconds) {}
    float Seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle awaiting) const noexcept;
    void await_resume() const noexcept {}
};

// Waits one frame (the same as co_yield nullptr).
struct WaitForNextFrame : Routine::NextFrameAwaiter {};

namespace detail {

// Resumes the started routines once per frame, in the order they were started.
class RoutineScheduler {
public:
    static RoutineHandle Start(Component& owner, Routine routine);
    static void Stop(const std::shared_ptr<RoutineState>& state);
    static void Stop(RoutineState* state);
    static void StopAll(Component& owner);
    // The per-frame pass: routines started during it first resume in the next frame.
    static void ResumeDue();
    static size_t Count();
    // Ends every routine at once (tests, shutdown).
    static void Clear();

private:
    static void Resume(const std::shared_ptr<RoutineState>& state);
    static void DestroyFrames(RoutineState& state);
    static void Detach(RoutineState& state);
    static bool Due(const RoutineState& state);
    static inline std::vector<std::shared_ptr<RoutineState>> _routines;
    static inline size_t _ended = 0;
};

} // namespace detail

} // namespace engine
