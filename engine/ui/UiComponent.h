#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace engine::ui {

// Base of the components the layout pass looks for on every UI object, so it can tell them
// apart with one cast per component.
class UiComponent : public Component {
public:
    enum class Kind { Rect, Group, Graphic };
    Kind UiKind() const { return _kind; }
    ~UiComponent() override { ++_version; }

    // Counts every UI component (and canvas and scaler) made or destroyed, so the layout knows when
    // the walk it keeps must be made again.
    static uint64_t Version() { return _version; }
    static void Changed() { ++_version; }

protected:
    explicit UiComponent(Kind kind) : _kind(kind) { ++_version; }
    UiComponent(const UiComponent& other) : Component(other), _kind(other._kind) { ++_version; }

private:
    static inline uint64_t _version = 0;
    Kind _kind;
};

} // namespace engine::ui
