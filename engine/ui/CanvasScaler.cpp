#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UiComponent.h"

namespace engine::ui {

CanvasScaler::CanvasScaler() {
    UiComponent::Changed();
}

CanvasScaler::CanvasScaler(const CanvasScaler& other)
    : Component(other), _mode(other._mode), _referenceResolution(other._referenceResolution),
      _match(other._match), _constantScaleFactor(other._constantScaleFactor) {
    UiComponent::Changed();
}

CanvasScaler::~CanvasScaler() {
    UiComponent::Changed();
}

float CanvasScaler::ScaleFactorFor(Vector2 screenSize) const {
    float factor = 1.0f;
    if (_mode == ScaleMode::ConstantPixelSize) {
        factor = _constantScaleFactor;
    } else if (_worked.Made && SameBits(_worked.Screen, screenSize) &&
               SameBits(_worked.Reference, _referenceResolution) && SameBits(_worked.Match, _match)) {
        return _worked.Factor;
    } else if (_referenceResolution.x > 0.0f && _referenceResolution.y > 0.0f) {
        float logWidth = std::log2(screenSize.x / _referenceResolution.x);
        float logHeight = std::log2(screenSize.y / _referenceResolution.y);
        float match = std::clamp(_match, 0.0f, 1.0f);
        factor = std::exp2(logWidth + (logHeight - logWidth) * match);
    }
    factor = std::isfinite(factor) && factor > 0.0f ? factor : 1.0f;
    if (_mode != ScaleMode::ConstantPixelSize) {
        _worked = {screenSize, _referenceResolution, _match, factor, true};
    }
    return factor;
}

} // namespace engine::ui
