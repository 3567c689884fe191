/*
 * Flips an on/off value on clicks and tells listeners about real changes.
 */
#include "engine/ui/Toggle.h"

namespace engine::ui {

void Toggle::SetIsOn(bool isOn) {
    if (_isOn == isOn) {
        return;
    }
    // Stored before the listeners run, so one that reads IsOn sees the new value.
    _isOn = isOn;
    OnValueChanged.Invoke(isOn);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsActiveAndEnabled() && IsInteractable()) {
        SetIsOn(!_isOn);
    }
}

} // namespace engine::ui
