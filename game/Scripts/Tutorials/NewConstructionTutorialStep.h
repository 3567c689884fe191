#pragma once

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/scenefile/FieldVisitor.h"
#include "game/Scripts/Core/Factory.h"
#include "game/Scripts/Tutorials/MovableCameraTutorialStep.h"

namespace Marrowick::Stonequay::Tutorials {

// A camera step that starts once the factory has served its first construction, and flies there.
class NewConstructionTutorialStep : public MovableCameraTutorialStep {
public:
    void VisitFields(engine::scenefile::FieldVisitor& visitor);

protected:
    bool IsStartConditionMet() override;
    engine::async::Task<void> OnStartStep() override;

private:
    void SetupPosition();

    engine::Ref<Factory> _factory;
    engine::Vector3 _cameraOffset{0.0f, 0.0f, 0.0f};
};

} // namespace Marrowick::Stonequay::Tutorials
