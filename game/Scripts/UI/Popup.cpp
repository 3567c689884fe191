/*
 * Shows and hides a popup through its canvas group and pairs each change with blocking or
 * unblocking the camera. The camera call is made even when the group is missing.
 */
#include "game/Scripts/UI/Popup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/Scripts/Utils/InputBlocker.h"

namespace Marrowick::Stonequay::UI {

void Popup::VisitFields(engine::scenefile::FieldVisitor& visitor) {
    visitor.Field("_uiGroup", _uiGroup);
}

void Popup::Show() {
    InputBlocker::BlockCamera();
    SetUiGroupActive(true);
}

void Popup::Hide() {
    SetUiGroupActive(false);
    InputBlocker::UnblockCamera();
}

void Popup::SetUiGroupActive(bool value) {
    auto* group = _uiGroup.getOrNull();
    if (group == nullptr) {
        engine::Log::Error(
            engine::Log::Format("[Popup] '{0}' has no _uiGroup to show or hide.", gameObject().Name()));
        return;
    }
    // The three change together: alpha alone would leave the hidden group's raycast and
    // interactable flags on.
    group->SetAlpha(value ? 1.0f : 0.0f);
    group->SetBlocksRaycasts(value);
    group->SetInteractable(value);
}

} // namespace Marrowick::Stonequay::UI
