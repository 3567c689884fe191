#include "game/Scripts/Tutorials/TutorialHand.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TargetTweens.h"
#include "game/Scripts/Utils/UiLayoutUtils.h"

namespace Marrowick::Stonequay::Tutorials {

TutorialHand::TutorialHand() : _defaultPunch(0.0f, 25.0f, 0.0f), _duration(1.0f), _elasticity(0.01f) {}

void TutorialHand::VisitFields(engine::scenefile::FieldVisitor& visitor) {
    visitor.Field("_uiScaler", _uiScaler);
    visitor.Field("_handTransform", _handTransform);
    visitor.Field("_defaultPunch", _defaultPunch);
    visitor.Field("_duration", _duration);
    visitor.Field("_elasticity", _elasticity);
    visitor.Field("_vibrato", _vibrato);
}

void TutorialHand::Activate(engine::Vector3 position) {
    _handTransform->SetLocalPosition(Utils::UiLayoutUtils::GetAdjustedPosition(*_uiScaler, position));
    SetActive(true);
    // Each loop punches again from the spot the hand was placed on.
    _tween =
        engine::tween::PunchLocalPosition(_handTransform, _defaultPunch, _duration, _vibrato, _elasticity)
            .SetLoops(engine::tween::Tween::InfiniteLoops, engine::tween::LoopType::Restart);
}

void TutorialHand::Stop() {
    SetActive(false);
    if (_tween.IsSet()) {
        _tween.Kill();
    }
}

void TutorialHand::SetActive(bool value) {
    // Without a picture there is nothing to hide; showing one that is missing is an error.
    if (!value && !_handTransform.alive()) {
        return;
    }
    _handTransform->gameObject().SetActive(value);
}

} // namespace Marrowick::Stonequay::Tutorials
