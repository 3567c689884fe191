/*
 * Turns a switch change into a mixer volume, after the base class has redrawn the switch.
 */
#include "game/Scripts/UI/AudioToggleController.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Marrowick::Gorsefield::UI {

void AudioToggleController::VisitFields(engine::scenefile::FieldVisitor& visitor) {
    BaseToggleController::VisitFields(visitor);
    visitor.Field("_mixerGroup", _mixerGroup);
    visitor.Field("_mixerParameter", _mixerParameter);
}

void AudioToggleController::OnValueChanged(bool isOn) {
    // The redraw comes first, so the switch still shows its new state when the mixer group is
    // missing.
    BaseToggleController::OnValueChanged(isOn);
    auto* group = _mixerGroup.getOrNull();
    if (group == nullptr) {
        engine::Log::Error(engine::Log::Format(
            "[AudioToggleController] '{0}' has no _mixerGroup; the switch changes no volume.", Name()));
        return;
    }
    // 0 dB leaves the signal at its own level rather than silencing it.
    if (!group->Mixer().SetFloat(_mixerParameter, isOn ? 0.0f : MuteDecibels)) {
        engine::Log::Error(engine::Log::Format(
            "[AudioToggleController] '{0}': the mixer exposes no parameter '{1}'.", Name(), _mixerParameter));
    }
}

} // namespace Marrowick::Gorsefield::UI
