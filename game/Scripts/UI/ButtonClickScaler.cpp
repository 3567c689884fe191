/*
 * Shrinks a button while the pointer holds it down and tweens it back on release or exit. Awake
 * records the resting scale and position, and both directions aim at values derived from that
 * record, so repeated or interrupted presses do not drift.
 */
#include "game/Scripts/UI/ButtonClickScaler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TargetTweens.h"

void ButtonClickScaler::VisitFields(engine::scenefile::FieldVisitor& visitor) {
    visitor.Field("_scaleFactor", _scaleFactor);
    visitor.Field("_duration", _duration);
}

void ButtonClickScaler::Awake() {
    _buttonRect = gameObject().GetComponent<engine::ui::RectTransform>();
    if (auto* rect = _buttonRect.getOrNull()) {
        _originalScale = rect->LocalScale();
        _originalAnchoredPos = rect->AnchoredPosition();
    } else {
        engine::Log::Error(engine::Log::Format(
            "[ButtonClickScaler] '{0}' has no RectTransform; the button gives no press feedback.",
            gameObject().Name()));
    }
}

// A pivot at the left edge, (0, 0.5), gives (-0.5, 0). With width 200 and factor 0.95 the press
// then moves x by +5, the distance by which the centre would slide left.
engine::Vector2 ButtonClickScaler::GetPivotOffset() const {
    return _buttonRect->Pivot() - engine::Vector2(0.5f, 0.5f);
}

void ButtonClickScaler::OnPointerDown(engine::ui::PointerEventData& /*eventData*/) {
    if (!_buttonRect.alive()) {
        return;
    }
    // Stops a running restore, which would otherwise fight the new tweens over scale and position.
    engine::tween::KillTarget(_buttonRect);
    const engine::Vector2 offset = GetPivotOffset();
    const engine::Vector2 size = _buttonRect->SizeDelta();
    const float f = _scaleFactor;
    // Scaling about a pivot off the centre moves the centre; shift back by that much.
    const engine::Vector2 target(_originalAnchoredPos.x - offset.x * size.x * (1.0f - f),
                                 _originalAnchoredPos.y - offset.y * size.y * (1.0f - f));
    engine::tween::Scale(_buttonRect, _originalScale * f, _duration).SetEase(engine::tween::Ease::OutQuad);
    engine::tween::AnchorPos(_buttonRect, target, _duration).SetEase(engine::tween::Ease::OutQuad);
}

void ButtonClickScaler::OnPointerUp(engine::ui::PointerEventData& /*eventData*/) {
    Restore();
}

void ButtonClickScaler::OnPointerExit(engine::ui::PointerEventData& /*eventData*/) {
    Restore();
}

// Also runs when the pointer leaves without a press, where it tweens towards the resting values
// again.
void ButtonClickScaler::Restore() {
    if (!_buttonRect.alive()) {
        return;
    }
    engine::tween::KillTarget(_buttonRect);
    engine::tween::Scale(_buttonRect, _originalScale, _duration).SetEase(engine::tween::Ease::OutBack);
    engine::tween::AnchorPos(_buttonRect, _originalAnchoredPos, _duration)
        .SetEase(engine::tween::Ease::OutBack);
}
