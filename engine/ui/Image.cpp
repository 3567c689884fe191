/*
 * Keeps an image's fill fraction in range and cuts its rectangle to that fraction.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

void Image::SetFillAmount(float amount) {
    _fillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

// A 200 wide Filled image at 0.25 is 50 wide; with origin Right its X moves by 150, so the right
// edge stays put.
Rect Image::FilledRect() const {
    Rect rect = rectTransform().GetRect();
    if (_type != ImageType::Filled) {
        return rect;
    }
    float width = rect.Width * _fillAmount;
    if (_fillOrigin == OriginHorizontal::Right) {
        rect.X += rect.Width - width;
    }
    rect.Width = width;
    return rect;
}

} // namespace engine::ui
