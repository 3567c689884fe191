#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/render/Color.h"
#include "engine/scenefile/FieldVisitor.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Marrowick::Gorsefield::UI {

// Draws a switch: the track's colour and the knob's place, both changed at once.
class ToggleView : public engine::Component {
public:
    void SetToggle(bool isOn);

    void VisitFields(engine::scenefile::FieldVisitor& visitor);

private:
    engine::Ref<engine::ui::Image> _background;
    engine::Color _onColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color _offColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Ref<engine::ui::RectTransform> _toggle;
    engine::Vector2 _onPosition{0.0f, 0.0f};
    engine::Vector2 _offPosition{0.0f, 0.0f};
};

} // namespace Marrowick::Gorsefield::UI
