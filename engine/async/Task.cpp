/*
 * Supports tasks with a lookup of the current scene handle, a test that tells cancellation from
 * other errors, and logging of unobserved errors, which skips cancellation.
 */
#include "engine/async/Task.h"

#include "engine/core/Cancellation.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/Log.h"

namespace engine::async {

namespace detail {

int64_t CurrentTaskScene() noexcept {
    return FrameSystems::CurrentSceneHandle();
}

bool IsCancellation(const std::exception_ptr& error) noexcept {
    if (!error) {
        return false;
    }
    // An exception_ptr reveals its type only by being rethrown.
    try {
        std::rethrow_exception(error);
    } catch (const OperationCanceledException&) {
        return true;
    } catch (...) {
        return false;
    }
}

void ReportUnobserved(const std::exception_ptr& error) noexcept {
    if (!error || IsCancellation(error)) {
        return;
    }
    // The inner handlers do not catch what logging throws inside them; without this outer try it
    // would leave a noexcept function and terminate the program.
    try {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& exception) {
            Log::Error(Log::Format("Unobserved task exception: {0}", exception.what()));
        } catch (...) {
            Log::Error("Unobserved task exception: an error that is not a std::exception");
        }
    } catch (...) {
        // Logging itself failed; there is nobody left to tell.
    }
}

} // namespace detail

Task<void> CompletedTask() {
    co_return;
}

} // namespace engine::async
