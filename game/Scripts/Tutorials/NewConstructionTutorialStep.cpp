/*
 * Aims the camera step at the factory's first built construction, computing the target when the
 * step starts.
 */
#include "game/Scripts/Tutorials/NewConstructionTutorialStep.h"

#include "engine/core/Errors.h"

namespace Marrowick::Stonequay::Tutorials {

void NewConstructionTutorialStep::VisitFields(engine::scenefile::FieldVisitor& visitor) {
    MovableCameraTutorialStep::VisitFields(visitor);
    visitor.Field("_factory", _factory);
    visitor.Field("_cameraOffset", _cameraOffset);
}

bool NewConstructionTutorialStep::IsStartConditionMet() {
    return _factory->FirstBuiltObject() != nullptr;
}

engine::async::Task<void> NewConstructionTutorialStep::OnStartStep() {
    // Must precede the base call, which reads Position() for the flight. A construction at (10, 0,
    // 4) with offset (0, 5, -3) gives (10, 5, 1).
    SetupPosition();
    return MovableCameraTutorialStep::OnStartStep();
}

void NewConstructionTutorialStep::SetupPosition() {
    const ConstructionObject* first = _factory->FirstBuiltObject();
    // The start condition saw a construction, but it is fetched again here; throwing now fails the
    // step before the camera is blocked.
    if (first == nullptr) {
        throw engine::InvalidOperation("the factory's first construction is gone");
    }
    // Relative to its parent: the town keeps the constructions' parents at the world origin.
    SetPosition(first->transform().LocalPosition() + _cameraOffset);
}

} // namespace Marrowick::Stonequay::Tutorials
