#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scenefile/FieldVisitor.h"
#include "engine/ui/CanvasGroup.h"

namespace Marrowick::Stonequay::UI {

// Base of the popups. Visibility lives in the UI group only: the object stays active while hidden,
// so the popup's components keep running (the options popup applies the saved options at start).
class Popup : public engine::Component {
public:
    // Blocks the camera, then shows the panel at once.
    void Show();
    // Hides the panel at once, then unblocks the camera (whoever else had blocked it).
    void Hide();

    void VisitFields(engine::scenefile::FieldVisitor& visitor);

private:
    void SetUiGroupActive(bool value);

    engine::Ref<engine::ui::CanvasGroup> _uiGroup;
};

} // namespace Marrowick::Stonequay::UI
