/*
 * Draws a switch's state at once, without animation, by picking one of two background colors and
 * one of two knob positions.
 */
#include "game/Scripts/UI/ToggleView.h"

namespace Marrowick::Gorsefield::UI {

void ToggleView::VisitFields(engine::scenefile::FieldVisitor& visitor) {
    visitor.Field("_background", _background);
    visitor.Field("_onColor", _onColor);
    visitor.Field("_offColor", _offColor);
    visitor.Field("_toggle", _toggle);
    visitor.Field("_onPosition", _onPosition);
    visitor.Field("_offPosition", _offPosition);
}

void ToggleView::SetToggle(bool isOn) {
    if (auto* background = _background.getOrNull()) {
        background->SetColor(isOn ? _onColor : _offColor);
    }
    if (auto* knob = _toggle.getOrNull()) {
        const engine::Vector2 position = isOn ? _onPosition : _offPosition;
        // Local z becomes 0 on each call, so a depth set on the knob elsewhere does not survive.
        knob->SetLocalPosition({position.x, position.y, 0.0f});
    }
}

} // namespace Marrowick::Gorsefield::UI
