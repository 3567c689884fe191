#pragma once

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// Small writes the world panels make on every refresh; each touches its target only when the value
// changes, so a steady refresh allocates nothing. An unset reference is skipped.
namespace PanelViews {

inline void Show(engine::GameObject* object, bool shown) {
    if (object != nullptr && object->ActiveSelf() != shown) {
        object->SetActive(shown);
    }
}

inline void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    Show(object.getOrNull(), shown);
}

// The object of a component reference (a button's, a root rectangle's), or nullptr.
template <class T> engine::GameObject* ObjectOf(const engine::Ref<T>& component) {
    T* target = component.getOrNull();
    return target != nullptr ? &target->gameObject() : nullptr;
}

inline void SetLabel(const engine::Ref<engine::ui::Text>& label, std::string_view text) {
    if (engine::ui::Text* target = label.getOrNull(); target != nullptr && target->GetText() != text) {
        target->SetText(std::string(text));
    }
}

inline void SetFill(const engine::Ref<engine::ui::Image>& image, float amount) {
    if (engine::ui::Image* target = image.getOrNull(); target != nullptr && target->FillAmount() != amount) {
        target->SetFillAmount(amount);
    }
}

} // namespace PanelViews
