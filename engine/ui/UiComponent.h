#pragma once

#include "engine/core/Component.h"

namespace engine::ui {

// Base of the components the layout pass looks for on every UI object, so it can tell them
// apart with one cast per component.
class UiComponent : public Component {
public:
    enum class Kind { Rect, Group, Graphic };
    Kind UiKind() const { return _kind; }

protected:
    explicit UiComponent(Kind kind) : _kind(kind) {}
    UiComponent(const UiComponent& other) = default;

private:
    Kind _kind;
};

} // namespace engine::ui
