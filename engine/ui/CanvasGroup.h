#pragma once

#include "engine/ui/UiComponent.h"

namespace engine::ui {

// Settings for a whole subtree of UI: its alpha multiplies every graphic under it; with
// BlocksRaycasts off nothing under it is hit by pointers (they reach what lies behind); with
// Interactable off no control under it reacts to clicks. Nested groups combine.
class CanvasGroup : public UiComponent {
public:
    CanvasGroup() : UiComponent(Kind::Group) {}
    CanvasGroup(const CanvasGroup& other) = default;

    float Alpha() const { return _alpha; }
    // Clamped to 0..1.
    void SetAlpha(float alpha);
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }

private:
    float _alpha = 1.0f;
    bool _blocksRaycasts = true;
    bool _interactable = true;
};

} // namespace engine::ui
