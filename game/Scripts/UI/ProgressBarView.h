#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/scenefile/FieldVisitor.h"
#include "engine/ui/RectTransform.h"

namespace Marrowick::Stonequay::UI {

// A bar whose fill is sized to a fraction of the width it had when the bar woke.
class ProgressBarView : public engine::Component {
public:
    // Clamped to 0..1, so the fill never leaves its frame; ignored before the bar has woken.
    void SetProgress(float progress);

    void VisitFields(engine::scenefile::FieldVisitor& visitor);

protected:
    void Awake() override;

private:
    engine::Ref<engine::ui::RectTransform> _foreground;
    bool _isNeedInitialValue = false;
    float _initialValue = 0.0f;
    engine::Vector2 _filledSizeDelta{0.0f, 0.0f};
    bool _isInitialized = false;
};

} // namespace Marrowick::Stonequay::UI
