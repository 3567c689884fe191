#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"

namespace engine::ui {

bool Selectable::IsInteractable() const {
    if (!_interactable) {
        return false;
    }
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
