#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

// A control that runs its OnClick listeners when clicked while IsInteractable.
//     button.OnClick.AddListener(this, &Panel::Show);
//     button.OnClick.RemoveListener(this, &Panel::Show);
// A copy made from a template starts with no listeners.
class Button : public Selectable, public IPointerClickHandler {
public:
    Button() = default;
    Button(const Button& other) : Selectable(other) {}

    UiEvent<> OnClick;

    void OnPointerClick(PointerEventData& eventData) override;
};

} // namespace engine::ui
