/*
 * Parks suspended coroutines in reusable slots and resumes them when their wait ends. Add files a
 * wait and returns an id; OnAsyncPass goes through the ids in the order they were added, and Step
 * decides which are due. Scene unloading and token cancellation end waits too, and every ending
 * goes through Complete. Resuming runs outside code that may add or end waits, so ids are kept
 * across a resume and looked up again, never slot pointers.
 */
#include "engine/async/AsyncScheduler.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine::async {

using detail::WaiterId;
using detail::WaitKind;
using detail::WaitOutcome;

AsyncScheduler& AsyncScheduler::Instance() {
    // Never destroyed: tasks still waiting at exit stay reachable, and nothing runs in static
    // destruction.
    static AsyncScheduler* instance = [] {
        auto* scheduler = new AsyncScheduler();
        FrameSystems::Register(scheduler);
        return scheduler;
    }();
    return *instance;
}

bool AsyncScheduler::IsSceneUnloaded(int64_t sceneHandle) const {
    // Handle 0 never counts as unloaded, and OnSceneUnloading does not record it.
    return sceneHandle != 0 &&
           std::find(_unloadedScenes.begin(), _unloadedScenes.end(), sceneHandle) != _unloadedScenes.end();
}

WaiterId AsyncScheduler::Add(Request&& request, std::coroutine_handle<> coroutine,
                             detail::WaitResult* result) {
    // Ended waits leave stale ids in _order. With 10 live waits they are swept at 65 entries, with
    // 100 at 201, which keeps the cost per Add low. Never during a pass, which walks _order by
    // position.
    if (!_inPass && _order.size() > 64 && _order.size() > 2 * _liveCount) {
        Compact();
    }
    uint32_t index;
    if (!_freeSlots.empty()) {
        index = _freeSlots.back();
        _freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(_slots.size());
        _slots.emplace_back();
    }
    Waiter& waiter = _slots[index];
    waiter.Coroutine = coroutine;
    waiter.Result = result;
    waiter.Condition = std::move(request.Condition);
    waiter.FollowScene = std::move(request.FollowScene);
    waiter.Token = std::move(request.Token);
    waiter.Remaining = request.Seconds;
    waiter.StartFrame = Time::FrameCount();
    waiter.Scene = request.Scene;
    waiter.Kind = request.Kind;
    WaiterId id{index, waiter.Generation};
    _order.push_back(id);
    ++_liveCount;
    return id;
}

AsyncScheduler::Waiter* AsyncScheduler::Find(WaiterId id) {
    if (id.Index >= _slots.size()) {
        return nullptr;
    }
    Waiter& waiter = _slots[id.Index];
    // The generation tells a reused slot from its earlier user: once the wait {5, 3} ends, slot 5
    // moves to generation 4 and the old id finds nothing.
    return waiter.Coroutine && waiter.Generation == id.Generation ? &waiter : nullptr;
}

// Ends a wait at most once; a stale id returns false and changes nothing.
bool AsyncScheduler::Complete(WaiterId id, WaitOutcome outcome, std::exception_ptr error) {
    Waiter* waiter = Find(id);
    if (!waiter) {
        return false;
    }
    auto coroutine = waiter->Coroutine;
    waiter->Result->Outcome = outcome;
    waiter->Result->Error = std::move(error);
    waiter->Coroutine = nullptr;
    waiter->Result = nullptr;
    waiter->Condition = nullptr;
    waiter->FollowScene = nullptr;
    waiter->Token = CancellationToken();
    ++waiter->Generation;
    _freeSlots.push_back(id.Index);
    --_liveCount;
    // Must come last: the coroutine reads its result at once and may call Add, which can take this
    // very slot or move all of them. The waiter pointer is not valid after this.
    coroutine.resume();
    return true;
}

void AsyncScheduler::Compact() {
    _order.erase(std::remove_if(_order.begin(), _order.end(), [this](WaiterId id) { return !Find(id); }),
                 _order.end());
}

void AsyncScheduler::OnAsyncPass() {
    if (_inPass) {
        return;
    }
    _inPass = true;
    // Reset even when a coroutine of another kind lets an error out of its resume.
    struct PassScope {
        bool& InPass;
        ~PassScope() { InPass = false; }
    } scope{_inPass};
    // Done before the count is taken, so positions hold for the whole pass.
    Compact();
    const int64_t frame = Time::FrameCount();
    const float delta = Time::DeltaTime();
    const float unscaledDelta = Time::UnscaledDeltaTime();
    // Only the waits present now; those added while the pass runs belong to the next frame.
    const size_t count = _order.size();
    // Indexed rather than iterated, because an Add from a resumed coroutine can reallocate _order.
    for (size_t i = 0; i < count; ++i) {
        Step(_order[i], frame, delta, unscaledDelta);
    }
}

void AsyncScheduler::Step(WaiterId id, int64_t frame, float delta, float unscaledDelta) {
    Waiter* waiter = Find(id);
    // A wait added in frame 10 is first looked at in frame 11, so a delay is not charged for the
    // frame that started it.
    if (!waiter || waiter->StartFrame >= frame) {
        return;
    }
    // Checked before the kind, so a wait both cancelled and due ends as Canceled.
    if (waiter->Token.IsCancellationRequested()) {
        Complete(id, WaitOutcome::Canceled);
        return;
    }
    switch (waiter->Kind) {
    case WaitKind::Frame:
        Complete(id, WaitOutcome::Done);
        return;
    case WaitKind::ScaledDelay:
    case WaitKind::UnscaledDelay:
        // A 0.05 s delay at 0.02 s per frame goes to 0.03, 0.01, then below zero, and ends on the
        // third pass. A zero delay ends on the first.
        waiter->Remaining -= waiter->Kind == WaitKind::ScaledDelay ? delta : unscaledDelta;
        if (waiter->Remaining <= 0.0) {
            Complete(id, WaitOutcome::Done);
        }
        return;
    case WaitKind::Condition: {
        // The condition may start or end other waits, which can move the slots: hold it locally.
        auto condition = std::move(waiter->Condition);
        bool met = false;
        try {
            met = condition();
        } catch (...) {
            Complete(id, WaitOutcome::Failed, std::current_exception());
            return;
        }
        if (met) {
            Complete(id, WaitOutcome::Done);
        } else if (Waiter* still = Find(id)) {
            still->Condition = std::move(condition);
        }
        return;
    }
    // The pass ends these only by cancellation; otherwise they last until something calls Complete
    // with their id.
    case WaitKind::External:
        return;
    }
}

template <class Predicate> void AsyncScheduler::CancelWhere(Predicate predicate) {
    // Collected first: resumed tasks add and end waits.
    std::vector<WaiterId> matching;
    for (WaiterId id : _order) {
        if (Waiter* waiter = Find(id); waiter && predicate(*waiter)) {
            matching.push_back(id);
        }
    }
    // An earlier resume may already have ended a later match; Complete then just returns false.
    // Waits added meanwhile are not touched.
    for (WaiterId id : matching) {
        Complete(id, WaitOutcome::Canceled);
    }
}

void AsyncScheduler::OnSceneUnloading(int64_t sceneHandle) {
    if (sceneHandle == 0) {
        return;
    }
    // Recorded before anything is resumed or moved, so the checks below already see this scene as
    // gone.
    if (!IsSceneUnloaded(sceneHandle)) {
        _unloadedScenes.push_back(sceneHandle);
    }
    // Waits that follow this switch move to the scene that replaces it; the rest end now.
    for (WaiterId id : _order) {
        Waiter* waiter = Find(id);
        if (!waiter || waiter->Scene != sceneHandle || !waiter->FollowScene) {
            continue;
        }
        const int64_t to = waiter->FollowScene(sceneHandle);
        // A wait moves only to a different, nonzero scene that is still loaded. Otherwise it keeps
        // the old handle and is cancelled below with the rest. MovedTo passes the new scene to the
        // waiting side.
        if (to != 0 && to != sceneHandle && !IsSceneUnloaded(to)) {
            waiter->Scene = to;
            waiter->Result->MovedTo = to;
        }
    }
    CancelWhere([sceneHandle](const Waiter& waiter) { return waiter.Scene == sceneHandle; });
}

void AsyncScheduler::OnDestroyTokenCanceled(const CancellationToken& token) {
    if (!token.CanBeCanceled() || _liveCount == 0) {
        return;
    }
    // Every cancelled token, not only this one: tokens linked from it were cancelled with it.
    CancelWhere([](const Waiter& waiter) { return waiter.Token.IsCancellationRequested(); });
}

} // namespace engine::async
