#include "game/Scripts/Utils/UiLayoutUtils.h"

#include "engine/core/Log.h"
#include "engine/render/Screen.h"

namespace Marrowick::Stonequay::Utils {

namespace {
float ScaleAxis(float value, float screen, float reference) {
    // A reference of 0 (or a bad one) would send the hand to infinity; leave the axis as authored.
    if (!(reference > 0.0f)) {
        engine::Log::Warning(engine::Log::Format(
            "[UiLayoutUtils] The reference resolution has an axis of {0}; the position keeps that axis.",
            reference));
        return value;
    }
    return value * (screen / reference);
}
} // namespace

engine::Vector3 UiLayoutUtils::GetAdjustedPosition(const engine::ui::CanvasScaler& scaler,
                                                   engine::Vector3 pos) {
    const engine::Vector2 reference = scaler.ReferenceResolution();
    const float width = static_cast<float>(engine::Screen::Width());
    const float height = static_cast<float>(engine::Screen::Height());
    return {ScaleAxis(pos.x, width, reference.x), ScaleAxis(pos.y, height, reference.y), pos.z};
}

} // namespace Marrowick::Stonequay::Utils
