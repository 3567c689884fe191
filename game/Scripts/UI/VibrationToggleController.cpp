/*
 * Lets the base class handle the new value first, then passes the same value to VibrationManager.
 */
#include "game/Scripts/UI/VibrationToggleController.h"

#include "game/Scripts/Utils/VibrationManager.h"

namespace Marrowick::Gorsefield::UI {

void VibrationToggleController::OnValueChanged(bool isOn) {
    BaseToggleController::OnValueChanged(isOn);
    VibrationManager::Instance()->SetIsVibrationEnabled(isOn);
}

} // namespace Marrowick::Gorsefield::UI
