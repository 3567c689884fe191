#include "game/Scripts/Tutorials/TutorialController.h"

#include <utility>

namespace Marrowick::Stonequay::Tutorials {

TutorialController::TutorialController(std::vector<engine::Ref<BaseTutorialStep>> tutorialSteps)
    : _tutorialSteps(std::move(tutorialSteps)), _handlers(_tutorialSteps.size(), 0) {}

// The steps outlive a controller only if the container is dropped without disposing it; they must
// not call into freed memory then either.
TutorialController::~TutorialController() {
    Dispose();
}

void TutorialController::Initialize() {
    SetCurrentStepIndex(0);
    if (_tutorialSteps.empty()) {
        return;
    }
    for (size_t i = 0; i < _tutorialSteps.size(); ++i) {
        if (BaseTutorialStep* step = _tutorialSteps[i].getOrNull()) {
            _handlers[i] = step->StepEnded.Add([this] { StepCompleted(); });
        }
    }
    StartStep();
}

void TutorialController::Dispose() {
    for (size_t i = 0; i < _tutorialSteps.size(); ++i) {
        Unsubscribe(i);
    }
}

void TutorialController::StartStep() {
    const auto index = static_cast<size_t>(_currentStepIndex);
    if (index >= _tutorialSteps.size()) {
        return;
    }
    // A step whose object is gone ends the tutorial here.
    if (BaseTutorialStep* step = _tutorialSteps[index].getOrNull()) {
        step->StartStep().Forget();
    }
}

void TutorialController::StepCompleted() {
    const auto index = static_cast<size_t>(_currentStepIndex);
    if (index < _tutorialSteps.size()) {
        Unsubscribe(index);
        SetCurrentStepIndex(_currentStepIndex + 1);
        StartStep();
    }
}

void TutorialController::Unsubscribe(size_t index) {
    if (_handlers[index] == 0) {
        return;
    }
    if (BaseTutorialStep* step = _tutorialSteps[index].getOrNull()) {
        step->StepEnded.Remove(_handlers[index]);
    }
    _handlers[index] = 0;
}

} // namespace Marrowick::Stonequay::Tutorials
