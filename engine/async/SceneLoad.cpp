/*
 * Lets a task outlive the scene switch made by the load it awaits. await_ready settles the cases
 * that need no suspension, MakeRequest describes the others to the scheduler, and await_resume
 * moves the task to its new scene before reporting the outcome.
 */
#include "engine/async/SceneLoad.h"

#include <stdexcept>

namespace engine::async {

namespace detail {

bool SceneLoadWait::await_ready() noexcept {
    if (!_operation) {
        // Stored rather than thrown because this function is noexcept; await_resume throws it.
        _result.Outcome = WaitOutcome::Failed;
        _result.Error = std::make_exception_ptr(std::invalid_argument("There is no scene load to await."));
        return true;
    }
    if (_token.IsCancellationRequested()) {
        _result.Outcome = WaitOutcome::Canceled;
        return true;
    }
    // The per-frame wait suspends even when the load is already done.
    return _untilDone && _operation->isDone();
}

AsyncScheduler::Request SceneLoadWait::MakeRequest(int64_t scene) {
    AsyncScheduler::Request request;
    request.Scene = scene;
    request.Token = _token;
    if (_untilDone) {
        request.Kind = WaitKind::Condition;
        // The captured shared_ptr keeps the operation alive for as long as the condition exists.
        request.Condition = [operation = _operation] { return operation->isDone(); };
    } else {
        request.Kind = WaitKind::Frame;
    }
    // Only this load's own switch moves the wait; any other unloading of the scene cancels it.
    request.FollowScene = [operation = _operation](int64_t) -> int64_t {
        return SceneManager::LoadBeingApplied() == operation.get() ? operation->SceneHandle() : 0;
    };
    return request;
}

void SceneLoadWait::await_resume() {
    // Must come before the throw below: a task that catches the error would otherwise keep the
    // unloaded scene, and its later waits would be cancelled at once.
    if (_result.MovedTo != 0 && _promise != nullptr) {
        _promise->Scene = _result.MovedTo;
    }
    ThrowWaitResult(_result);
}

} // namespace detail

detail::SceneLoadWait NextLoadFrame(std::shared_ptr<AsyncOperation> operation, CancellationToken token) {
    return detail::SceneLoadWait(std::move(operation), false, std::move(token));
}

detail::SceneLoadWait WaitForSceneLoad(std::shared_ptr<AsyncOperation> operation, CancellationToken token) {
    return detail::SceneLoadWait(std::move(operation), true, std::move(token));
}

} // namespace engine::async
