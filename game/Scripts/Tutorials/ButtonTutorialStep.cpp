#include "game/Scripts/Tutorials/ButtonTutorialStep.h"

namespace Marrowick::Stonequay::Tutorials {

void ButtonTutorialStep::VisitFields(engine::scenefile::FieldVisitor& visitor) {
    BaseTutorialStep::VisitFields(visitor);
    visitor.Field("TargetButton", _targetButton);
}

engine::async::Task<void> ButtonTutorialStep::OnStartStep() {
    auto started = BaseTutorialStep::OnStartStep();
    // A step without its button fails here, with the camera already blocked.
    _targetButton->OnClick.AddListener(this, &ButtonTutorialStep::ButtonClicked);
    _listening = true;
    return started;
}

void ButtonTutorialStep::OnEndStep() {
    BaseTutorialStep::OnEndStep();
    StopListening();
}

void ButtonTutorialStep::OnDestroy() {
    // The button may outlive the step; it must not call into a freed one.
    StopListening();
}

void ButtonTutorialStep::ButtonClicked() {
    _isButtonClicked = true;
}

void ButtonTutorialStep::StopListening() {
    if (!_listening) {
        return;
    }
    _listening = false;
    if (auto* button = _targetButton.getOrNull()) {
        button->OnClick.RemoveListener(this, &ButtonTutorialStep::ButtonClicked);
    }
}

} // namespace Marrowick::Stonequay::Tutorials
