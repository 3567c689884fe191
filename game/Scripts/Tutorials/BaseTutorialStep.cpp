/*
 * Drives one tutorial step from start condition to recorded completion. StartStep wraps RunStep,
 * which waits, lets OnStartStep prepare, shows the panel and hand, waits again and calls EndStep.
 * Flags note what the run has changed, and StopAfterFailure uses them to undo it. Construct must
 * come before StartStep, since the progress record is reached through the level manager.
 */
#include "game/Scripts/Tutorials/BaseTutorialStep.h"

#include <memory>
#include <stdexcept>

#include "engine/async/Awaitables.h"
#include "engine/async/CompletionSource.h"
#include "engine/core/Cancellation.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TargetTweens.h"
#include "game/Scripts/SaveSystem/TutorialsProgress.h"
#include "game/Scripts/Tutorials/TutorialHand.h"
#include "game/Scripts/Utils/InputBlocker.h"

namespace Marrowick::Stonequay::Tutorials {

namespace {

// Rethrowing is the standard way to reach the message inside an exception_ptr; the catch-all
// covers types not derived from std::exception.
std::string Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

// Completes `done` with the outcome of `task`, whoever still waits for it.
engine::async::Task<void> Relay(engine::async::Task<void> task, engine::async::CompletionSource<void> done) {
    std::exception_ptr failure;
    try {
        co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        done.SetException(failure);
    } else {
        done.SetResult();
    }
}

} // namespace

BaseTutorialStep::BaseTutorialStep() : _animationDuration(0.2f), _unblockCameraOnEnd(true) {}

void BaseTutorialStep::VisitFields(engine::scenefile::FieldVisitor& visitor) {
    visitor.Field("_stepId", _stepId);
    visitor.Field("_uiGroup", _uiGroup);
    visitor.Field("_animationDuration", _animationDuration);
    visitor.Field("_unblockCameraOnEnd", _unblockCameraOnEnd);
    visitor.Field("_isNeedHand", _isNeedHand);
    visitor.Field("_tutorialHand", _tutorialHand);
    visitor.Field("_handPosition", _handPosition);
}

void BaseTutorialStep::Construct(Core::LevelManager& levelManager,
                                 Analytics::IAnalyticsService& analyticsService) {
    _levelManager = &levelManager;
    _analyticsService = &analyticsService;
}

engine::async::Task<void> BaseTutorialStep::StartStep() {
    std::exception_ptr failure;
    try {
        co_await RunStep();
    } catch (const engine::OperationCanceledException&) {
        // The step or its scene is going away: leave everything as it is.
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    // An exception thrown from TutorialCompleted also arrives here, but EndStep has cleared the
    // flags by then, so it is only logged.
    if (failure) {
        StopAfterFailure(failure);
    }
}

engine::async::Task<void> BaseTutorialStep::RunStep() {
    // A recorded step raises StepEnded without sending analytics or touching the camera and panel.
    if (Progress().CompletedTutorials.Contains(_stepId)) {
        StepEnded.Invoke();
        co_return;
    }
    // The step's own destroy token: a destroyed step is never tested again.
    co_await engine::async::WaitUntil([this] { return IsStartConditionMet(); }, DestroyCancellationToken());
    // This path bypasses OnStartStep and EndStep, so there is no camera block, panel or hand to
    // undo.
    if (IsInstantlyCompletedTutorial()) {
        TutorialCompleted();
        co_return;
    }
    // Awaited before the panel appears, so an override can delay the panel with its own work.
    co_await OnStartStep();
    EnableUiGroup(true);
    if (_isNeedHand) {
        // Set before Activate, so that if Activate throws, the cleanup still stops the hand.
        _handShown = true;
        _tutorialHand->Activate(_handPosition);
    }
    co_await engine::async::WaitUntil([this] { return IsEndConditionMet(); }, DestroyCancellationToken());
    EndStep();
}

engine::async::Task<void> BaseTutorialStep::OnStartStep() {
    InputBlocker::BlockCamera();
    // Set only after the block has succeeded, so a failure never lifts a block this step did not
    // place.
    _blockedCamera = true;
    return engine::async::CompletedTask();
}

void BaseTutorialStep::OnEndStep() {
    if (_unblockCameraOnEnd) {
        InputBlocker::UnblockCamera();
    }
}

engine::async::Task<void> BaseTutorialStep::AwaitWhileAlive(engine::async::Task<void> task) {
    engine::async::CompletionSource<void> done;
    // Relay owns the task and runs detached, so it can finish after this step is destroyed; only
    // the wait below is tied to the step's token.
    Relay(std::move(task), done).Forget();
    co_await done.Wait(DestroyCancellationToken());
}

void BaseTutorialStep::EndStep() {
    Progress().CompletedTutorials.Add(_stepId);
    OnEndStep();
    // Cleared even if _unblockCameraOnEnd is false and the camera stays blocked: a later failure
    // in this step no longer lifts that block.
    _blockedCamera = false;
    EnableUiGroup(false);
    _shown = false;
    if (_isNeedHand) {
        _handShown = false;
        _tutorialHand->Stop();
    }
    // Must stay last: its handlers may start the next step, which blocks the camera, and running
    // OnEndStep after that could undo the new block.
    TutorialCompleted();
}

void BaseTutorialStep::TutorialCompleted() {
    // The controller starts the next step from here, before this step is reported.
    if (StepEnded.HasHandlers()) {
        StepEnded.Invoke();
    }
    if (_analyticsService == nullptr) {
        throw engine::InvalidOperation("the step was not injected: it has no analytics service");
    }
    _analyticsService->SendTutorialCompleted(gameObject().Name());
}

// Raycast blocking switches at once while the alpha fades over _animationDuration, so a panel
// fading out no longer catches clicks.
void BaseTutorialStep::EnableUiGroup(bool value) {
    engine::tween::Fade(_uiGroup, value ? 1.0f : 0.0f, _animationDuration);
    _uiGroup->SetBlocksRaycasts(value);
    _shown = value;
}

void BaseTutorialStep::StopAfterFailure(const std::exception_ptr& error) {
    engine::Log::Error(
        engine::Log::Format("[BaseTutorialStep] Step '{0}' failed, so the tutorial stops here: {1}",
                            gameObject().Name(), Describe(error)));
    if (_blockedCamera) {
        InputBlocker::UnblockCamera();
        _blockedCamera = false;
    }
    if (_shown) {
        if (auto* group = _uiGroup.getOrNull()) {
            // The fade must be killed first, or a running one would overwrite the zero alpha on a
            // later update.
            engine::tween::KillTarget(_uiGroup);
            group->SetAlpha(0.0f);
            group->SetBlocksRaycasts(false);
        }
        _shown = false;
    }
    if (_handShown) {
        if (auto* hand = _tutorialHand.getOrNull()) {
            hand->Stop();
        }
        _handShown = false;
    }
}

::TutorialsProgress& BaseTutorialStep::Progress() {
    ::TutorialsProgress* record =
        _levelManager != nullptr ? _levelManager->TutorialsProgress().get() : nullptr;
    // A missing manager and a missing record both end here; RunStep calls this first, so either is
    // found before anything is shown.
    if (record == nullptr) {
        throw engine::InvalidOperation("the level holds no completed-tutorial record");
    }
    return *record;
}

} // namespace Marrowick::Stonequay::Tutorials
