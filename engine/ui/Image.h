#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine::ui {

// A coloured rectangle, optionally named after a sprite the front-end may draw. A Filled image
// shows only FillAmount of its width (from the left, or from the right with FillOrigin Right).
class Image : public Graphic {
public:
    enum class ImageType { Simple, Filled };
    enum class FillMethod { Horizontal };
    enum class OriginHorizontal { Left, Right };

    Image() : Graphic(Look::Image) {}

    const std::string& Sprite() const { return _sprite; }
    void SetSprite(std::string sprite) { _sprite = std::move(sprite); }
    ImageType Type() const { return _type; }
    void SetType(ImageType type) { _type = type; }
    Image::FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(Image::FillMethod method) { _fillMethod = method; }
    OriginHorizontal FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(OriginHorizontal origin) { _fillOrigin = origin; }
    float FillAmount() const { return _fillAmount; }
    // Clamped to 0..1 (a value that is not a number counts as 0).
    void SetFillAmount(float amount);

    // The part of the local rectangle that is drawn: all of it unless Filled.
    Rect FilledRect() const;

private:
    std::string _sprite;
    ImageType _type = ImageType::Simple;
    Image::FillMethod _fillMethod = Image::FillMethod::Horizontal;
    OriginHorizontal _fillOrigin = OriginHorizontal::Left;
    float _fillAmount = 1.0f;
};

} // namespace engine::ui
