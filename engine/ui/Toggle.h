#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

// An on/off switch. Changing IsOn runs the OnValueChanged listeners synchronously, in the order
// they were added, and only when the value really changes. A click while IsInteractable flips it.
// A copy made from a template starts with no listeners.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    Toggle() = default;
    Toggle(const Toggle& other) : Selectable(other), _isOn(other._isOn) {}

    UiEvent<bool> OnValueChanged;

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool isOn);
    void SetIsOnWithoutNotify(bool isOn) { _isOn = isOn; }

    void OnPointerClick(PointerEventData& eventData) override;

private:
    bool _isOn = true;
};

} // namespace engine::ui
