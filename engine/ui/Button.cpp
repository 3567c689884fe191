/*
 * Passes a click on to OnClick only while the button is enabled and interactable.
 */
#include "engine/ui/Button.h"

namespace engine::ui {

void Button::OnPointerClick(PointerEventData&) {
    if (IsActiveAndEnabled() && IsInteractable()) {
        OnClick.Invoke();
    }
}

} // namespace engine::ui
