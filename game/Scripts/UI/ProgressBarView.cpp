#include "game/Scripts/UI/ProgressBarView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Marrowick::Stonequay::UI {

void ProgressBarView::VisitFields(engine::scenefile::FieldVisitor& visitor) {
    visitor.Field("_foreground", _foreground);
    visitor.Field("_isNeedInitialValue", _isNeedInitialValue);
    visitor.Field("_initialValue", _initialValue);
}

void ProgressBarView::Awake() {
    if (!_foreground.alive()) {
        engine::Log::Error(
            engine::Log::Format("[ProgressBarView] '{0}' has no _foreground set; the bar shows no progress.",
                                gameObject().Name()));
        return;
    }
    _filledSizeDelta = _foreground->SizeDelta();
    _isInitialized = true;
    if (_isNeedInitialValue) {
        SetProgress(_initialValue);
    }
}

void ProgressBarView::SetProgress(float progress) {
    if (!_isInitialized || !_foreground.alive()) {
        return;
    }
    // A load reports up to 1 while the bar is scaled for 0.9, and a bad value must not blow up the
    // layout: the fill stays inside its frame.
    const float fraction = std::isnan(progress) ? 0.0f : std::clamp(progress, 0.0f, 1.0f);
    _foreground->SetSizeDelta({_filledSizeDelta.x * fraction, _filledSizeDelta.y});
}

} // namespace Marrowick::Stonequay::UI
