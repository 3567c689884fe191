#pragma once

#include <cstdint>

#include "engine/core/Vector.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

// What a pointer hit: a UI graphic or a 3-D object with a pickable MeshShape.
struct RaycastResult {
    GameObject* Object = nullptr; // nullptr: nothing
    bool IsUi = false;
    float Distance = 0.0f;                   // along the camera ray (world hits)
    Vector3 WorldPosition{0.0f, 0.0f, 0.0f}; // where the ray met the bounds (world hits)
    Vector2 ScreenPosition{0.0f, 0.0f};
};

// The pointer as handlers see it. The object pointers are valid during the call (destroying is
// deferred to the end of the frame); hold an engine::Ref to keep one longer.
struct PointerEventData {
    // The touch's finger id, or -1 for the left mouse button.
    int32_t PointerId = -1;
    // Pixels, origin bottom-left, y up.
    Vector2 Position{0.0f, 0.0f};
    Vector2 Delta{0.0f, 0.0f};
    Vector2 PressPosition{0.0f, 0.0f};
    // The pressed object: the one that took the pointer-down (or, with no down handler, the click
    // handler above the hit object). Set while the down handler runs, and for up and click.
    GameObject* PointerPress = nullptr;
    // The object actually hit at the press.
    GameObject* RawPointerPress = nullptr;
    // The object the pointer is over (the last one entered).
    GameObject* PointerEnter = nullptr;
    RaycastResult PointerCurrentRaycast;
    RaycastResult PointerPressRaycast;
    bool EligibleForClick = false;
};

// Pointer handlers: a component that implements one receives the event when it is active and the
// event reaches its object. Down, click, enter and exit go to the nearest object from the hit object
// upward that has a handler of that kind; up goes to the pressed object.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

} // namespace engine::ui
