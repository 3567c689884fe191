#pragma once

#include <coroutine>
#include <memory>
#include <type_traits>

#include "engine/async/AsyncScheduler.h"
#include "engine/async/Awaitables.h"
#include "engine/async/Task.h"
#include "engine/core/Cancellation.h"
#include "engine/core/SceneManager.h"

// Awaiting an asynchronous scene load from a task. A task belongs to the scene that was open when
// it started, and that scene's waits end when it unloads; but a single-scene load replaces exactly
// the scene whose task awaits it. These waits belong to the load instead: when the load's own switch
// unloads the awaiting task's scene, the wait is not cancelled and the task moves to the loaded
// scene (its later waits belong to that scene and end when it unloads, FrameLoop::Reset included).
// When anything else unloads the task's scene (another load, Reset), the wait ends with
// OperationCanceledException before that scene is torn down, as any wait of the scene does.
//
// After the switch the old scene's objects are gone: the task may use its locals (the operation)
// but not the components or services of the scene that started it.
//
//     auto operation = engine::SceneManager::LoadSceneAsync("City");
//     while (!operation->isDone()) {
//         ReportProgress(operation->progress());
//         co_await engine::async::NextLoadFrame(operation);
//     }

namespace engine::async {

namespace detail {

class SceneLoadWait {
public:
    SceneLoadWait(std::shared_ptr<AsyncOperation> operation, bool untilDone, CancellationToken token)
        : _operation(std::move(operation)), _untilDone(untilDone), _token(std::move(token)) {}

    bool await_ready() noexcept;
    template <class P> bool await_suspend(std::coroutine_handle<P> awaiting) {
        const int64_t scene = SceneOf(awaiting);
        if constexpr (std::is_base_of_v<PromiseBase, P>) {
            _promise = &awaiting.promise();
        }
        auto& scheduler = AsyncScheduler::Instance();
        if (scheduler.IsSceneUnloaded(scene)) {
            _result.Outcome = WaitOutcome::Canceled;
            return false;
        }
        scheduler.Add(MakeRequest(scene), awaiting, &_result);
        return true;
    }
    void await_resume();

private:
    AsyncScheduler::Request MakeRequest(int64_t scene);

    std::shared_ptr<AsyncOperation> _operation;
    bool _untilDone;
    CancellationToken _token;
    PromiseBase* _promise = nullptr;
    WaitResult _result;
};

} // namespace detail

// Resumes in the next frame's async pass, as NextFrame() does, and follows the load's switch.
// For a loop that reports the load's progress once per frame until it is done.
detail::SceneLoadWait NextLoadFrame(std::shared_ptr<AsyncOperation> operation, CancellationToken token = {});
// Resumes in the first async pass after the load is done (the loaded scene is open then); at once
// when it is done already. Follows the load's switch.
detail::SceneLoadWait WaitForSceneLoad(std::shared_ptr<AsyncOperation> operation,
                                       CancellationToken token = {});

} // namespace engine::async
