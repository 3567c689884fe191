#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Vector.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

// Keeps a world panel's root over a point of the town: the root is switched off while the point
// lies behind the camera, and otherwise placed over it in the canvas. The root's parent is taken to
// sit at the canvas's centre, as the panel templates have it.
class WorldAnchor {
public:
    // False (root switched off) when the point is behind the camera. `showRoot` is the visibility
    // the root gets when the point is in front.
    // `canvasRect` is the rectangle of `canvas`, looked up once by the panel.
    static bool Place(engine::ui::RectTransform& root, const engine::ui::Canvas& canvas,
                      const engine::ui::RectTransform& canvasRect, const engine::Camera& camera,
                      engine::Vector3 worldPoint, bool showRoot = true);
};

// Names each missing editor reference of one panel in a warning, once for the panel's life.
class MissingReferenceWarnings {
public:
    // True when present; otherwise warns "[<panel>] <object>: <field> is not set ..." the first time
    // for this bit (0..31).
    bool Check(bool present, uint32_t bit, std::string_view panel, std::string_view object,
               std::string_view field);
    // True the first time it is asked for this bit, so a costly message is made once.
    bool FirstTime(uint32_t bit);

private:
    uint32_t _warned = 0;
};
