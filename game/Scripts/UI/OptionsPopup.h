#pragma once

#include <array>

#include "engine/core/Ref.h"
#include "engine/scenefile/FieldVisitor.h"
#include "game/Scripts/Core/LevelManager.h"
#include "game/Scripts/SaveSystem/OptionsData.h"
#include "game/Scripts/UI/AudioToggleController.h"
#include "game/Scripts/UI/Popup.h"
#include "game/Scripts/UI/VibrationToggleController.h"

namespace Marrowick::Gorsefield::UI {

// The music, sounds and vibration switches. At start it applies the saved options; every flip
// then replaces the level's options record (written at the level's next save).
class OptionsPopup : public Marrowick::Stonequay::UI::Popup {
public:
    void Construct(Marrowick::Stonequay::Core::LevelManager& levelManager);

    void VisitFields(engine::scenefile::FieldVisitor& visitor);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Load(const Marrowick::Stonequay::SaveSystem::OptionsData& optionsData);
    void UpdateData(bool toggleValue);
    Marrowick::Stonequay::SaveSystem::OptionsData GetOptionsData() const;
    // The three switches, in order; a missing one is nullptr.
    std::array<const BaseToggleController*, 3> Toggles() const;

    engine::Ref<AudioToggleController> _musicToggle;
    engine::Ref<AudioToggleController> _soundsToggle;
    engine::Ref<VibrationToggleController> _hapticToggle;
    Marrowick::Stonequay::Core::LevelManager* _levelManager = nullptr;
};

} // namespace Marrowick::Gorsefield::UI
