/*
 * Reacts to a click only when the pressed object carries a Factory component; other clicks leave
 * the state alone.
 */
#include "game/Scripts/Core/FactoryView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/Scripts/Core/Factory.h"
#include "game/Scripts/UI/FactoryUI.h"

namespace Marrowick::Stonequay::Core {

void FactoryView::VisitFields(engine::scenefile::FieldVisitor& visitor) {
    visitor.Field("_factoryUI", _factoryUI);
}

void FactoryView::OnPointerClick(engine::ui::PointerEventData& eventData) {
    if (eventData.PointerPress == nullptr || eventData.PointerPress->GetComponent<Factory>() == nullptr) {
        return;
    }
    if (FactoryUI* panel = _factoryUI.getOrNull()) {
        panel->SetActive(true);
    } else {
        engine::Log::Warning(
            engine::Log::Format("[FactoryView] {0}: _factoryUI is not set.", gameObject().Name()));
    }
    // Set even when the panel reference is empty, so the press still counts; nothing in this class
    // clears it again.
    _wasPressed = true;
}

} // namespace Marrowick::Stonequay::Core
