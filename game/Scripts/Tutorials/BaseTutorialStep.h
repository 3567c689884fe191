#pragma once

#include <exception>
#include <string>

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/scenefile/FieldVisitor.h"
#include "engine/ui/CanvasGroup.h"
#include "game/Scripts/Analytics/Service/IAnalyticsService.h"
#include "game/Scripts/Core/LevelManager.h"

class TutorialsProgress;

namespace Marrowick::Stonequay::Tutorials {

class TutorialHand;

// One step of the tutorial: waits for its start condition, shows its panel (and the hand) with the
// camera blocked, waits for its end condition, then records its id and reports itself. A step whose
// id is already recorded is passed over at once.
class BaseTutorialStep : public engine::Component {
public:
    BaseTutorialStep();

    void Construct(Core::LevelManager& levelManager, Analytics::IAnalyticsService& analyticsService);

    // Runs the step to its end; the controller does not await it. A failure part-way is logged and
    // puts the camera and the panel back; the step then never ends, so the tutorial stops there.
    engine::async::Task<void> StartStep();

    // Raised when the step completes or is passed over.
    engine::Event<> StepEnded;

    void VisitFields(engine::scenefile::FieldVisitor& visitor);

protected:
    virtual bool IsStartConditionMet() = 0;
    virtual bool IsEndConditionMet() = 0;
    virtual bool IsInstantlyCompletedTutorial() { return false; }
    virtual engine::async::Task<void> OnStartStep();
    virtual void OnEndStep();

    // Awaits a task this step does not own (the camera flight), but ends with a cancellation as
    // soon as this step is destroyed, so the rest of the step never runs on a freed component.
    engine::async::Task<void> AwaitWhileAlive(engine::async::Task<void> task);

private:
    engine::async::Task<void> RunStep();
    void EndStep();
    void TutorialCompleted();
    void EnableUiGroup(bool value);
    void StopAfterFailure(const std::exception_ptr& error);
    ::TutorialsProgress& Progress();

    std::string _stepId;
    engine::Ref<engine::ui::CanvasGroup> _uiGroup;
    float _animationDuration;
    bool _unblockCameraOnEnd;
    bool _isNeedHand = false;
    engine::Ref<TutorialHand> _tutorialHand;
    engine::Vector3 _handPosition{0.0f, 0.0f, 0.0f};
    Analytics::IAnalyticsService* _analyticsService = nullptr;
    Core::LevelManager* _levelManager = nullptr;

    // What this run has changed, so a failure puts back exactly that.
    bool _blockedCamera = false;
    bool _shown = false;
    bool _handShown = false;
};

} // namespace Marrowick::Stonequay::Tutorials
