/*
 * Projects a world point to the screen, then into the canvas, and moves a panel's root there. The
 * warnings class keeps one bit for each reference, so a check repeated every frame logs once.
 */
#include "game/Scripts/UI/WorldAnchor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransformUtility.h"

bool WorldAnchor::Place(engine::ui::RectTransform& root, const engine::ui::Canvas& canvas,
                        const engine::ui::RectTransform& canvasRect, const engine::Camera& camera,
                        engine::Vector3 worldPoint, bool showRoot) {
    engine::GameObject& rootObject = root.gameObject();
    const engine::Vector3 screen = camera.WorldToScreenPoint(worldPoint);
    // A negative depth means the point is behind the camera, where its x and y would still give a
    // position on the screen. Depth 0 counts as in front.
    if (screen.z < 0.0f) {
        if (rootObject.ActiveSelf()) {
            rootObject.SetActive(false);
        }
        return false;
    }
    if (rootObject.ActiveSelf() != showRoot) {
        rootObject.SetActive(showRoot);
    }
    // An overlay canvas is drawn without a camera, so the conversion takes null for it.
    const engine::Camera* conversionCamera =
        canvas.RenderMode() == engine::ui::RenderMode::ScreenSpaceOverlay ? nullptr : &camera;
    engine::Vector2 local{0.0f, 0.0f};
    if (!engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(
            canvasRect, {screen.x, screen.y}, conversionCamera, local)) {
        // A failed conversion puts the root at its parent's origin.
        local = {0.0f, 0.0f};
    }
    const engine::Vector3 position{local.x, local.y, 0.0f};
    if (root.LocalPosition() != position) {
        root.SetLocalPosition(position);
    }
    return true;
}

bool MissingReferenceWarnings::Check(bool present, uint32_t bit, std::string_view panel,
                                     std::string_view object, std::string_view field) {
    if (present) {
        return true;
    }
    if (FirstTime(bit)) {
        engine::Log::Warning(engine::Log::Format("[{0}] {1}: {2} is not set.", panel, object, field));
    }
    return false;
}

bool MissingReferenceWarnings::FirstTime(uint32_t bit) {
    // The mask keeps the shift within 32 bits: bit 3 gives 8, and 35 would share that flag.
    const uint32_t mask = 1u << (bit & 31u);
    if ((_warned & mask) != 0) {
        return false;
    }
    _warned |= mask;
    return true;
}
