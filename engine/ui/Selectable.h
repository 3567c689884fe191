#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

// Base of the controls. A control reacts only while IsInteractable: its own Interactable flag is
// set and every CanvasGroup above it (and on its object) is interactable. It takes pointer-down
// and pointer-up itself (so the press stops at the control, as on a phone), whatever its state;
// IsPressed and IsHighlighted are for the front-end's tint.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    ~Selectable() override;

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    bool IsInteractable() const;

    bool IsPressed() const { return _pressed; }
    bool IsHighlighted() const { return _highlighted; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

protected:
    // Made and destroyed controls change the canvas layout's kept walk (it names each element's).
    Selectable();
    // A copy starts unpressed.
    Selectable(const Selectable& other);

private:
    bool _interactable = true;
    bool _pressed = false;
    bool _highlighted = false;
};

} // namespace engine::ui
