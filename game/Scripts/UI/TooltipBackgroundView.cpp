/*
 * Keeps one flag that a pointer-down event sets and a pointer-up event clears, for IsPressing to
 * report.
 */
#include "game/Scripts/UI/TooltipBackgroundView.h"

namespace Marrowick::Stonequay::UI {

void TooltipBackgroundView::OnPointerUp(engine::ui::PointerEventData&) {
    _isPressing = false;
}

void TooltipBackgroundView::OnPointerDown(engine::ui::PointerEventData&) {
    _isPressing = true;
}

} // namespace Marrowick::Stonequay::UI
