#include "game/Scripts/Tutorials/MovableCameraTutorialStep.h"

namespace Marrowick::Stonequay::Tutorials {

void MovableCameraTutorialStep::VisitFields(engine::scenefile::FieldVisitor& visitor) {
    ButtonTutorialStep::VisitFields(visitor);
    visitor.Field("_moveDuration", _moveDuration);
    visitor.Field("Position", _position);
}

void MovableCameraTutorialStep::Construct(Utils::ICameraMover& cameraMover) {
    _cameraMover = &cameraMover;
}

engine::async::Task<void> MovableCameraTutorialStep::OnStartStep() {
    co_await ButtonTutorialStep::OnStartStep();
    // The flight runs with the camera blocked; a click on the button meanwhile already counts.
    co_await AwaitWhileAlive(_cameraMover->MoveCameraTo(Position(), _moveDuration));
}

} // namespace Marrowick::Stonequay::Tutorials
