#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector.h"
#include "engine/scenefile/FieldVisitor.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/CanvasScaler.h"

namespace Marrowick::Stonequay::Tutorials {

// The pointing hand a step shows: placed at a position authored for the scaler's reference
// resolution, punching on the spot until it is stopped.
class TutorialHand : public engine::Component {
public:
    TutorialHand();

    void Activate(engine::Vector3 position);
    void Stop();

    void VisitFields(engine::scenefile::FieldVisitor& visitor);

private:
    void SetActive(bool value);

    engine::Ref<engine::ui::CanvasScaler> _uiScaler;
    engine::Ref<engine::Transform> _handTransform;
    engine::Vector3 _defaultPunch;
    float _duration;
    float _elasticity;
    int32_t _vibrato = 0;
    engine::tween::TweenHandle _tween;
};

} // namespace Marrowick::Stonequay::Tutorials
