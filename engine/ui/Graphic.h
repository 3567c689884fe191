#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Color.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponent.h"

namespace engine::ui {

// Something drawn in its RectTransform's rectangle. A graphic with RaycastTarget set is what
// pointers hit (and what shields the things behind it).
class Graphic : public UiComponent {
public:
    // What a front-end draws it as, so drawing needs no type tests.
    enum class Look { Other, Image, Text };
    Look GraphicLook() const { return _look; }

    using RequiredComponents = engine::Requires<RectTransform>;

    engine::Color Color() const { return _color; }
    void SetColor(engine::Color color) { _color = color; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }
    // Throws InvalidOperation when the RectTransform was destroyed on its own.
    RectTransform& rectTransform() const;

protected:
    explicit Graphic(Look look = Look::Other) : UiComponent(Kind::Graphic), _look(look) {}
    Graphic(const Graphic& other) = default;

private:
    Look _look;
    engine::Color _color{1.0f, 1.0f, 1.0f, 1.0f};
    bool _raycastTarget = true;
};

} // namespace engine::ui
