#pragma once

#include "engine/core/Vector.h"
#include "engine/ui/CanvasScaler.h"

namespace Marrowick::Stonequay::Utils {

class UiLayoutUtils {
public:
    UiLayoutUtils() = delete;

    // A position authored for the scaler's reference resolution, on the actual screen. Each axis is
    // scaled on its own; z passes through. An axis whose reference is not positive keeps its value.
    static engine::Vector3 GetAdjustedPosition(const engine::ui::CanvasScaler& scaler, engine::Vector3 pos);
};

} // namespace Marrowick::Stonequay::Utils
