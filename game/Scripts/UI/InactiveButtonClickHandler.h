/*
 * On pointer down the handler checks the referenced button's own interactable flag and plays its
 * audio source only when that flag is off.
 */
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scenefile/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEvents.h"

namespace Marrowick::Stonequay::UI {

// A switched-off button still answers a press with a click sound.
class InactiveButtonClickHandler : public engine::Component, public engine::ui::IPointerDownHandler {
public:
    void OnPointerDown(engine::ui::PointerEventData& eventData) override;

    void VisitFields(engine::scenefile::FieldVisitor& visitor);

private:
    void PlayClickSound();

    // Needs a clip as well: without a source or a clip the press stays silent.
    engine::Ref<engine::AudioSource> _soundOutput;
    engine::Ref<engine::ui::Button> _button;
};

} // namespace Marrowick::Stonequay::UI
