#pragma once

#include <array>
#include <cstdint>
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

// A label's text made from a few numbers, made again only when they change: panels refresh the
// same numbers every frame.
template <size_t N> class NumbersText {
public:
    // `make` gives the text for these numbers (anything a string can be assigned from).
    template <class Make> const std::string& Of(const std::array<int64_t, N>& numbers, Make&& make) {
        if (!_made || numbers != _numbers) {
            _text.assign(make());
            _numbers = numbers;
            _made = true;
        }
        return _text;
    }

private:
    std::array<int64_t, N> _numbers{};
    std::string _text;
    bool _made = false;
};

} // namespace PanelViews
