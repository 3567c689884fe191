#pragma once

#include "game/Scripts/UI/BaseToggleController.h"

namespace Marrowick::Gorsefield::UI {

// The vibration switch: writes the vibration preference of the scene's VibrationManager.
class VibrationToggleController : public BaseToggleController {
protected:
    // Throws the singleton's error, after the redraw, when the scene has no VibrationManager.
    void OnValueChanged(bool isOn) override;
};

} // namespace Marrowick::Gorsefield::UI
