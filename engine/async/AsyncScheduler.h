#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

#include "engine/core/Cancellation.h"
#include "engine/core/FrameSystem.h"

namespace engine::async {

namespace detail {

enum class WaitKind : uint8_t { Frame, ScaledDelay, UnscaledDelay, Condition, External };
enum class WaitOutcome : uint8_t { Pending, Done, Canceled, Failed };

// How a wait ended; lives in the awaiter, inside the suspended coroutine's frame.
struct WaitResult {
    WaitOutcome Outcome = WaitOutcome::Pending;
    std::exception_ptr Error;
    // Set when the wait followed a scene switch (Request::FollowScene): the scene it moved to.
    int64_t MovedTo = 0;
};

struct WaiterId {
    uint32_t Index = 0;
    uint32_t Generation = 0;
};

} // namespace detail

// Resumes the waiting tasks once per frame, in the async pass of the per-frame phase. A wait
// registered during frame N (before the pass, from a component's update, or from a task resumed
// by the pass itself) is looked at first in frame N+1. Waits of a scene's tasks are cancelled
// before that scene is torn down, so no task resumes on its freed objects.
class AsyncScheduler final : public FrameSystem {
public:
    // The process-wide scheduler, registered with FrameSystems on first use.
    static AsyncScheduler& Instance();

    void OnAsyncPass() override;
    // Resumes every task of that scene that waits here with OperationCanceledException, at once;
    // later waits of that scene's tasks fail at once. Scene handles are never reused. A wait whose
    // FollowScene names the scene replacing this one moves to that scene instead (the awaiter of a
    // scene load, see SceneLoad.h).
    void OnSceneUnloading(int64_t sceneHandle) override;
    // A component is being removed: the waits on its destroy token, or on any token cancelled by
    // now (those linked from it included), end now with OperationCanceledException, before the
    // component is freed, instead of at the next pass.
    void OnDestroyTokenCanceled(const CancellationToken& token) override;

    // Waits registered and not yet ended.
    size_t WaitingCount() const { return _liveCount; }
    bool IsSceneUnloaded(int64_t sceneHandle) const;

    // Used by the awaitables. The result is written before the coroutine is resumed.
    struct Request {
        detail::WaitKind Kind = detail::WaitKind::Frame;
        double Seconds = 0.0;
        std::function<bool()> Condition;
        CancellationToken Token;
        int64_t Scene = 0;
        // Asked when the wait's scene unloads: the scene the wait moves to instead of being
        // cancelled, or 0 to be cancelled with its scene.
        std::function<int64_t(int64_t unloadingScene)> FollowScene;
    };
    detail::WaiterId Add(Request&& request, std::coroutine_handle<> coroutine, detail::WaitResult* result);
    // Ends a wait and resumes its coroutine now; false when the wait had already ended.
    bool Complete(detail::WaiterId id, detail::WaitOutcome outcome, std::exception_ptr error = {});

private:
    AsyncScheduler() = default;

    struct Waiter {
        std::coroutine_handle<> Coroutine;
        detail::WaitResult* Result = nullptr;
        std::function<bool()> Condition;
        std::function<int64_t(int64_t)> FollowScene;
        CancellationToken Token;
        double Remaining = 0.0;
        int64_t StartFrame = 0;
        int64_t Scene = 0;
        uint32_t Generation = 0;
        detail::WaitKind Kind = detail::WaitKind::Frame;
    };

    Waiter* Find(detail::WaiterId id);
    void Compact();
    void Step(detail::WaiterId id, int64_t frame, float delta, float unscaledDelta);
    template <class Predicate> void CancelWhere(Predicate predicate);

    std::vector<Waiter> _slots;
    std::vector<uint32_t> _freeSlots;
    // Live and ended waits in registration order; ended ones are dropped by Compact.
    std::vector<detail::WaiterId> _order;
    std::vector<int64_t> _unloadedScenes;
    size_t _liveCount = 0;
    bool _inPass = false;
};

} // namespace engine::async
