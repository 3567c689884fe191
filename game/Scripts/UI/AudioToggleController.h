#pragma once

#include <string>

#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Ref.h"
#include "engine/scenefile/FieldVisitor.h"
#include "game/Scripts/UI/BaseToggleController.h"

namespace Marrowick::Gorsefield::UI {

// A switch that sets an exposed volume of the mixer: 0 dB on, muted off.
class AudioToggleController : public BaseToggleController {
public:
    static constexpr float MuteDecibels = -80.0f;

    void VisitFields(engine::scenefile::FieldVisitor& visitor);

protected:
    void OnValueChanged(bool isOn) override;

private:
    engine::Ref<engine::AudioMixerGroup> _mixerGroup;
    std::string _mixerParameter;
};

} // namespace Marrowick::Gorsefield::UI
