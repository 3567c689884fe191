/*
 * Keeps a toggle, its view and the derived switch's effect in step. Awake finds the toggle and
 * subscribes the virtual handler, Initialize pushes a starting state through that same handler,
 * and OnDestroy unsubscribes it.
 */
#include "game/Scripts/UI/BaseToggleController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Marrowick::Gorsefield::UI {

void BaseToggleController::VisitFields(engine::scenefile::FieldVisitor& visitor) {
    visitor.Field("_toggleView", _toggleView);
}

// Without a toggle the switch reads as off.
bool BaseToggleController::IsOn() const {
    const auto* toggle = _toggle.getOrNull();
    return toggle != nullptr && toggle->IsOn();
}

void BaseToggleController::Awake() {
    _toggle = gameObject().GetComponent<engine::ui::Toggle>();
    if (auto* toggle = _toggle.getOrNull()) {
        // A member pointer to the virtual runs the override of the actual class.
        toggle->OnValueChanged.AddListener(this, &BaseToggleController::OnValueChanged);
    } else {
        engine::Log::Error(engine::Log::Format("[BaseToggleController] '{0}' has no Toggle on its object.",
                                               gameObject().Name()));
    }
}

void BaseToggleController::OnDestroy() {
    if (auto* toggle = _toggle.getOrNull()) {
        toggle->OnValueChanged.RemoveListener(this, &BaseToggleController::OnValueChanged);
    }
}

// Before Awake has found the toggle, this only runs the handler and leaves the toggle itself
// unset.
void BaseToggleController::Initialize(bool isOn) {
    if (auto* toggle = _toggle.getOrNull()) {
        toggle->SetIsOn(isOn);
    }
    OnValueChanged(isOn);
}

void BaseToggleController::OnValueChanged(bool isOn) {
    if (auto* view = _toggleView.getOrNull()) {
        view->SetToggle(isOn);
    }
}

} // namespace Marrowick::Gorsefield::UI
