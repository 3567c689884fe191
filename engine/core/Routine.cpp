/*
 * Runs component coroutines from wait to wait. Start takes over the coroutine frame, lists its
 * state with both the owner and the scheduler, and runs it to its first wait. Each awaiter records
 * in that state what to wait for, and ResumeDue later asks Due and resumes the innermost frame.
 * The scheduler's list holds the shared states, while owners keep raw pointers that Detach must
 * remove as soon as a routine ends.
 */
#include "engine/core/Routine.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Sums of fixed steps drift; a wait that is due within this much counts as due.
constexpr double TimeTolerance = 1e-6;
} // namespace

void detail::RoutineState::SetWait(RoutineWait wait, double until) {
    Wait = wait;
    Until = until;
    // Due refuses to resume in this same frame, so even a wait of zero seconds lasts until a later
    // one. WaitFor is cleared here, so RoutineHandle's awaiter must set it after calling SetWait.
    WaitFrame = Time::FrameCount();
    WaitFor.reset();
}

void WaitForSeconds::await_suspend(Routine::Handle awaiting) const noexcept {
    awaiting.promise().State->SetWait(detail::RoutineWait::ScaledSeconds, Time::TimeSinceStart() + Seconds);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle awaiting) const noexcept {
    awaiting.promise().State->SetWait(detail::RoutineWait::RealtimeSeconds,
                                      Time::UnscaledTimeSinceStart() + Seconds);
}

namespace detail {

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    Routine::Handle root = routine.Release();
    if (!root) {
        return {};
    }
    auto state = std::make_shared<RoutineState>();
    state->Owner = &owner;
    state->Frames.push_back(root);
    state->WaitFrame = Time::FrameCount();
    root.promise().State = state.get();
    owner._routines.push_back(state.get());
    _routines.push_back(state);
    RoutineHandle handle{std::weak_ptr<RoutineState>(state)};
    // Both lists must hold the state before the body runs, because the body may stop its own
    // routine. The routine may already have ended when the handle is returned.
    Resume(state);
    return handle;
}

void RoutineScheduler::Detach(RoutineState& state) {
    if (state.Owner != nullptr) {
        auto& list = state.Owner->_routines;
        list.erase(std::remove(list.begin(), list.end(), &state), list.end());
        state.Owner = nullptr;
    }
}

void RoutineScheduler::DestroyFrames(RoutineState& state) {
    // Innermost first; a parent frame never owns its nested frame.
    while (!state.Frames.empty()) {
        auto frame = state.Frames.back();
        state.Frames.pop_back();
        frame.destroy();
    }
}

void RoutineScheduler::Stop(RoutineState* state) {
    if (state == nullptr || state->Ended()) {
        return;
    }
    state->Stopped = true;
    ++_ended;
    Detach(*state);
    // A routine that stops itself is still executing in these frames, so Resume destroys them once
    // control comes back.
    if (!state->Running) {
        DestroyFrames(*state);
    }
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineState>& state) {
    Stop(state.get());
}

void RoutineScheduler::StopAll(Component& owner) {
    // Stop detaches the entry it is given, so the list shrinks on each pass.
    while (!owner._routines.empty()) {
        Stop(owner._routines.back());
    }
}

bool RoutineScheduler::Due(const RoutineState& state) {
    if (Time::FrameCount() <= state.WaitFrame) {
        return false;
    }
    switch (state.Wait) {
    case RoutineWait::NextFrame:
        return true;
    case RoutineWait::ScaledSeconds:
        // Ten steps of 0.1 add up to 0.9999999999999999, which the tolerance accepts for a wait
        // until 1.0.
        return Time::TimeSinceStart() + TimeTolerance >= state.Until;
    case RoutineWait::RealtimeSeconds:
        return Time::UnscaledTimeSinceStart() + TimeTolerance >= state.Until;
    case RoutineWait::OtherRoutine: {
        // An expired pointer means the other routine has ended and been dropped, so the wait is
        // over.
        auto other = state.WaitFor.lock();
        return !other || other->Ended();
    }
    }
    return true;
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& state) {
    state->Running = true;
    // When a nested frame finishes, its final awaiter passes control straight to the parent, so
    // one call can run through several frames. Only the outermost frame tells whether the whole
    // routine is done.
    state->Frames.back().resume();
    state->Running = false;
    auto root = Routine::Handle::from_address(state->Frames.front().address());
    if (!state->Stopped && root.done()) {
        if (root.promise().Error) {
            try {
                std::rethrow_exception(root.promise().Error);
            } catch (const std::exception& error) {
                Log::Exception(error);
            } catch (...) {
                Log::Error("A routine ended with a non-standard exception.");
            }
        }
        state->Finished = true;
        ++_ended;
        Detach(*state);
    }
    if (state->Ended()) {
        DestroyFrames(*state);
    }
}

void RoutineScheduler::ResumeDue() {
    size_t count = _routines.size();
    for (size_t i = 0; i < count; ++i) {
        const RoutineState& candidate = *_routines[i];
        // Ended comes first because an ended routine has no Owner left to ask.
        if (candidate.Ended() || !Due(candidate) || candidate.Owner->IsDestroyRequested()) {
            continue;
        }
        // A copy: routines started while this one runs may grow the list.
        std::shared_ptr<RoutineState> state = _routines[i];
        Resume(state);
    }
    // Erasing waits until the loop is over so that its indexes stay valid; the counter saves the
    // scan when nothing ended.
    if (_ended > 0) {
        _routines.erase(
            std::remove_if(_routines.begin(), _routines.end(), [](const auto& s) { return s->Ended(); }),
            _routines.end());
        _ended = 0;
    }
}

size_t RoutineScheduler::Count() {
    return static_cast<size_t>(
        std::count_if(_routines.begin(), _routines.end(), [](const auto& s) { return !s->Ended(); }));
}

void RoutineScheduler::Clear() {
    for (auto& state : _routines) {
        Stop(state);
    }
    _routines.clear();
    _ended = 0;
}

} // namespace detail

} // namespace engine
