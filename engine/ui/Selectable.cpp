/*
 * Tracks a control's pressed and highlighted state from pointer events and decides whether it may
 * react. Construction, copying and destruction each bump the UI version, so the layout knows its
 * kept walk is out of date.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiComponent.h"

namespace engine::ui {

Selectable::Selectable() {
    UiComponent::Changed();
}

Selectable::Selectable(const Selectable& other) : Component(other), _interactable(other._interactable) {
    UiComponent::Changed();
}

Selectable::~Selectable() {
    UiComponent::Changed();
}

bool Selectable::IsInteractable() const {
    if (!_interactable) {
        return false;
    }
    // Starts at the control's own object and climbs to the root; a single blocking group is
    // enough. Groups already marked removed are skipped, so they no longer block.
    for (const Transform* at = &transform(); at != nullptr; at = at->Parent()) {
        for (const auto& component : at->gameObject().Components()) {
            auto* group = dynamic_cast<const CanvasGroup*>(component.get());
            if (group != nullptr && !component->IsRemoved() && !group->Interactable()) {
                return false;
            }
        }
    }
    return true;
}

void Selectable::OnPointerDown(PointerEventData&) {
    _pressed = true;
}

void Selectable::OnPointerUp(PointerEventData&) {
    _pressed = false;
}

void Selectable::OnPointerEnter(PointerEventData&) {
    _highlighted = true;
}

void Selectable::OnPointerExit(PointerEventData&) {
    _highlighted = false;
}

} // namespace engine::ui
