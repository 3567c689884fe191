/*
 * Keeps three switches and the level's options record in step. Start pushes the record into the
 * switches and only then listens to them; from there on a flip of any switch reads all three back
 * and hands the level manager a new record. OnDestroy detaches the same listeners. The level
 * manager has to be injected before Start, otherwise no listener is added and flips change no
 * record.
 */
#include "game/Scripts/UI/OptionsPopup.h"

#include <array>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Marrowick::Gorsefield::UI {

using Marrowick::Stonequay::SaveSystem::OptionsData;

void OptionsPopup::Construct(Marrowick::Stonequay::Core::LevelManager& levelManager) {
    _levelManager = &levelManager;
}

void OptionsPopup::VisitFields(engine::scenefile::FieldVisitor& visitor) {
    // The base reads the UI group here; without this call Show and Hide would have no group to act
    // on.
    Popup::VisitFields(visitor);
    visitor.Field("_musicToggle", _musicToggle);
    visitor.Field("_soundsToggle", _soundsToggle);
    visitor.Field("_hapticToggle", _hapticToggle);
}

void OptionsPopup::Start() {
    if (_levelManager == nullptr) {
        engine::Log::Error(engine::Log::Format(
            "[OptionsPopup] '{0}' was not injected; the switches keep their authored state.", Name()));
        return;
    }
    if (const auto& saved = _levelManager->OptionsData()) {
        Load(*saved);
    } else {
        engine::Log::Warning("[OptionsPopup] The level has no options record yet; the switches start on.");
        Load(OptionsData());
    }
    // After Load, so that setting the switches from the record does not replace it.
    for (const BaseToggleController* controller : Toggles()) {
        if (controller != nullptr && controller->Toggle().alive()) {
            controller->Toggle()->OnValueChanged.AddListener(this, &OptionsPopup::UpdateData);
        }
    }
}

void OptionsPopup::OnDestroy() {
    // A toggle may already be destroyed by now, hence the same alive check as in Start.
    for (const BaseToggleController* controller : Toggles()) {
        if (controller != nullptr && controller->Toggle().alive()) {
            controller->Toggle()->OnValueChanged.RemoveListener(this, &OptionsPopup::UpdateData);
        }
    }
}

std::array<const BaseToggleController*, 3> OptionsPopup::Toggles() const {
    return {_musicToggle.getOrNull(), _soundsToggle.getOrNull(), _hapticToggle.getOrNull()};
}

void OptionsPopup::Load(const OptionsData& optionsData) {
    // A missing switch is logged by its field name and skipped, so the others still get their
    // values.
    auto initialize = [this](const char* field, BaseToggleController* controller, bool isOn) {
        if (controller == nullptr) {
            engine::Log::Error(engine::Log::Format("[OptionsPopup] '{0}' has no {1} set.", Name(), field));
            return;
        }
        controller->Initialize(isOn);
    };
    initialize("_musicToggle", _musicToggle.getOrNull(), optionsData.MusicOn);
    initialize("_soundsToggle", _soundsToggle.getOrNull(), optionsData.SoundsOn);
    initialize("_hapticToggle", _hapticToggle.getOrNull(), optionsData.HapticOn);
}

// One listener serves all three switches, so the passed value does not tell which one flipped; it
// is ignored and every switch is read again. The level manager is not null here, because Start
// adds the listener only after checking it.
void OptionsPopup::UpdateData(bool /*toggleValue*/) {
    _levelManager->SetOptionsData(std::make_shared<OptionsData>(GetOptionsData()));
}

OptionsData OptionsPopup::GetOptionsData() const {
    // A switch missing from the scene keeps the value the record had.
    OptionsData data;
    // Starting from the record matters when a switch is missing: with MusicOn false in the record
    // and no music switch, flipping sounds still writes MusicOn false. With no record the defaults
    // of OptionsData fill that gap.
    if (_levelManager != nullptr && _levelManager->OptionsData()) {
        data = *_levelManager->OptionsData();
    }
    if (const auto* music = _musicToggle.getOrNull()) {
        data.MusicOn = music->IsOn();
    }
    if (const auto* sounds = _soundsToggle.getOrNull()) {
        data.SoundsOn = sounds->IsOn();
    }
    if (const auto* haptic = _hapticToggle.getOrNull()) {
        data.HapticOn = haptic->IsOn();
    }
    return data;
}

} // namespace Marrowick::Gorsefield::UI
