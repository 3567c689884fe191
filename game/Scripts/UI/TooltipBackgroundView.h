#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace Marrowick::Stonequay::UI {

// A world panel's pressable background: while it is pressed a camera move leaves its panel open.
class TooltipBackgroundView : public engine::Component,
                              public engine::ui::IPointerUpHandler,
                              public engine::ui::IPointerDownHandler {
public:
    bool IsPressing() const { return _isPressing; }

    void OnPointerUp(engine::ui::PointerEventData& eventData) override;
    void OnPointerDown(engine::ui::PointerEventData& eventData) override;

private:
    bool _isPressing = false;
};

} // namespace Marrowick::Stonequay::UI
