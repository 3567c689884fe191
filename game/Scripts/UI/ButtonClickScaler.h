#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/scenefile/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

// A button's press feedback: it shrinks towards its own centre while pressed and springs back on
// release. The resting scale and position are the ones it had when it woke.
class ButtonClickScaler : public engine::Component,
                          public engine::ui::IPointerDownHandler,
                          public engine::ui::IPointerUpHandler,
                          public engine::ui::IPointerExitHandler {
public:
    using RequiredComponents = engine::Requires<engine::ui::Button>;

    void OnPointerDown(engine::ui::PointerEventData& eventData) override;
    void OnPointerUp(engine::ui::PointerEventData& eventData) override;
    void OnPointerExit(engine::ui::PointerEventData& eventData) override;

    void VisitFields(engine::scenefile::FieldVisitor& visitor);

protected:
    void Awake() override;

private:
    engine::Vector2 GetPivotOffset() const;
    void Restore();

    float _scaleFactor = 0.95f;
    float _duration = 0.2f;
    engine::Ref<engine::ui::RectTransform> _buttonRect;
    engine::Vector3 _originalScale{1.0f, 1.0f, 1.0f};
    engine::Vector2 _originalAnchoredPos{0.0f, 0.0f};
};
