#pragma once

#include "engine/async/Task.h"
#include "engine/core/Vector.h"
#include "engine/di/Injection.h"
#include "engine/scenefile/FieldVisitor.h"
#include "game/Scripts/Tutorials/ButtonTutorialStep.h"
#include "game/Scripts/Utils/ICameraMover.h"

namespace Marrowick::Stonequay::Tutorials {

// A button step that first flies the camera to Position; its panel shows once the camera is there.
class MovableCameraTutorialStep : public ButtonTutorialStep {
public:
    using InjectBase = engine::di::BaseInjection<MovableCameraTutorialStep, ButtonTutorialStep>;

    void Construct(Utils::ICameraMover& cameraMover);

    engine::Vector3 Position() const { return _position; }
    void SetPosition(engine::Vector3 value) { _position = value; }

    void VisitFields(engine::scenefile::FieldVisitor& visitor);

protected:
    engine::async::Task<void> OnStartStep() override;

private:
    float _moveDuration = 1.0f;
    Utils::ICameraMover* _cameraMover = nullptr;
    engine::Vector3 _position{0.0f, 0.0f, 0.0f};
};

} // namespace Marrowick::Stonequay::Tutorials
