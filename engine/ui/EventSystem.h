#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

// Delivers pointer events in the frame's pointer step (step 1, right after input), once per
// frame. The pointer is touch 0 while there is a touch, else the mouse's left button. Touch 0
// presses only when it begins alone: fingers that land together are a gesture.
//
// What the pointer is over: the topmost UI graphic that is a raycast target under it (canvas
// layout order, skipping subtrees whose CanvasGroup does not block raycasts), else the nearest
// pickable MeshShape whose world bounds the main camera's ray meets. A UI hit shields everything
// behind it, whether or not anything on it handles the event.
//
// Events: on press, enter (to the hit object's chain), then down to the nearest object upward with
// a down handler; that object, or failing one the nearest click handler, is the pressed object.
// While held, moving onto another object sends exit/enter. On release: up to the pressed object,
// then click to the click handler above the object now under the pointer when it is the same one
// found at the press (never for a canceled touch), then (for touches) exit. Every handler on the
// receiving object runs; an exception in one is logged and the rest still run.
class EventSystem final : public FrameSystem {
public:
    // The one event system; registers itself (and the input step) with the frame loop.
    static EventSystem& Instance();

    void OnPointerEvents() override;
    void OnSceneUnloading(int64_t sceneHandle) override;

    // What a pointer at this screen point would hit now (lays the canvases out first).
    RaycastResult Raycast(Vector2 screenPoint) const;
    // Whether the last processed pointer is over a UI graphic.
    bool IsPointerOverUi() const { return _overUi; }
    // Forgets pointer state (tests).
    void Reset();

private:
    struct PointerState {
        int32_t Id = 0;
        bool Pressed = false;
        Ref<GameObject> Press;
        Ref<GameObject> RawPress;
        Ref<GameObject> Click;
        Ref<GameObject> Enter;
        Vector2 LastPosition{0.0f, 0.0f};
        Vector2 PressPosition{0.0f, 0.0f};
        RaycastResult PressRaycast;
        bool Eligible = false;
    };

    EventSystem();
    RaycastResult RaycastLaidOut(Vector2 screenPoint) const;
    void Process(PointerState& state, Vector2 position, bool pressed, bool released, bool isTouch,
                 bool canceled);
    void EnterExit(PointerState& state, PointerEventData& data, GameObject* target);
    PointerState& StateFor(int32_t id);
    void Fill(PointerEventData& data, const PointerState& state) const;

    std::vector<PointerState> _pointers;
    bool _overUi = false;
};

} // namespace engine::ui
