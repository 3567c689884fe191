#include "game/Scripts/UI/InactiveButtonClickHandler.h"

namespace Marrowick::Stonequay::UI {

void InactiveButtonClickHandler::VisitFields(engine::scenefile::FieldVisitor& visitor) {
    visitor.Field("_soundOutput", _soundOutput);
    visitor.Field("_button", _button);
}

void InactiveButtonClickHandler::OnPointerDown(engine::ui::PointerEventData& /*eventData*/) {
    // The button's own flag: a button switched off by a group above it is not "inactive" here.
    if (const auto* button = _button.getOrNull(); button != nullptr && !button->Interactable()) {
        PlayClickSound();
    }
}

void InactiveButtonClickHandler::PlayClickSound() {
    auto* output = _soundOutput.getOrNull();
    if (output != nullptr && output->Clip().alive()) {
        output->Play();
    }
}

} // namespace Marrowick::Stonequay::UI
