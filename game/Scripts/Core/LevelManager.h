#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "game/Scripts/SaveSystem/ConstructionsProgress.h"
#include "game/Scripts/SaveSystem/FactoryProgress.h"
#include "game/Scripts/SaveSystem/GameData.h"
#include "game/Scripts/SaveSystem/OptionsData.h"
#include "game/Scripts/SaveSystem/QuestsProgress.h"
#include "game/Scripts/SaveSystem/TutorialsProgress.h"
#include "game/Scripts/SaveSystem/UpgradesProgress.h"

namespace Marrowick::Stonequay::Core {

// Scene component holding the live save records of the running level. Each record is shared: the save
// manager's list keeps the same object once stored, so changes made through these properties reach the
// next save.
class LevelManager : public engine::Component {
public:
    LevelManager() = default;

    const std::shared_ptr<SaveSystem::GameData>& GameData() const { return _gameData; }
    const std::shared_ptr<SaveSystem::UpgradesProgress>& UpgradesData() const { return _upgradesData; }
    const std::shared_ptr<::FactoryProgress>& FactoryProgress() const { return _factoryProgress; }
    const std::shared_ptr<SaveSystem::ConstructionsProgress>& ConstructionsProgress() const {
        return _constructionsProgress;
    }
    const std::shared_ptr<SaveSystem::QuestsProgress>& QuestsProgress() const { return _questsProgress; }
    const std::shared_ptr<::TutorialsProgress>& TutorialsProgress() const { return _tutorialsProgress; }
    const std::shared_ptr<SaveSystem::OptionsData>& OptionsData() const { return _optionsData; }
    void SetOptionsData(std::shared_ptr<SaveSystem::OptionsData> value) { _optionsData = std::move(value); }
    bool LevelFinished() const { return _levelFinished; }
    void SetLevelFinished(bool value) { _levelFinished = value; }

private:
    // Tests fill the records as the level start does.
    friend class LevelManagerTestAccess;

    // The level start assigns every record once per start of the game scene.
    void SetGameData(std::shared_ptr<SaveSystem::GameData> value) { _gameData = std::move(value); }
    void SetUpgradesData(std::shared_ptr<SaveSystem::UpgradesProgress> value) {
        _upgradesData = std::move(value);
    }
    void SetFactoryProgress(std::shared_ptr<::FactoryProgress> value) { _factoryProgress = std::move(value); }
    void SetConstructionsProgress(std::shared_ptr<SaveSystem::ConstructionsProgress> value) {
        _constructionsProgress = std::move(value);
    }
    void SetQuestsProgress(std::shared_ptr<SaveSystem::QuestsProgress> value) {
        _questsProgress = std::move(value);
    }
    void SetTutorialsProgress(std::shared_ptr<::TutorialsProgress> value) {
        _tutorialsProgress = std::move(value);
    }

    // The keys of the seven records in the save file.
    static inline const std::string GameSaveKey = "game_save";
    static inline const std::string UpgradesSaveKey = "upgrades_save";
    static inline const std::string ConstructionsProgressKey = "constructions_progress_save";
    static inline const std::string QuestsProgressKey = "quests_progress_save";
    static inline const std::string TutorialsProgressKey = "tutorials_progress_save";
    static inline const std::string FactoryProgressKey = "factory_progress_save";
    static inline const std::string OptionsSaveKey = "options_save";

    std::shared_ptr<SaveSystem::GameData> _gameData = std::make_shared<SaveSystem::GameData>(0, 0, true, 0);
    std::shared_ptr<SaveSystem::UpgradesProgress> _upgradesData;
    std::shared_ptr<::FactoryProgress> _factoryProgress;
    std::shared_ptr<SaveSystem::ConstructionsProgress> _constructionsProgress;
    std::shared_ptr<SaveSystem::QuestsProgress> _questsProgress;
    std::shared_ptr<::TutorialsProgress> _tutorialsProgress;
    std::shared_ptr<SaveSystem::OptionsData> _optionsData;
    bool _levelFinished = false;
};

} // namespace Marrowick::Stonequay::Core
