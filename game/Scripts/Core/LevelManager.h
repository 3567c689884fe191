#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/di/Container.h"
#include "engine/di/IInitializable.h"
#include "engine/di/Injection.h"
#include "engine/scenefile/FieldVisitor.h"
#include "game/Scripts/Configs/FactoryUpgradesConfig.h"
#include "game/Scripts/Configs/MilestonesData.h"
#include "game/Scripts/SaveSystem/ConstructionsProgress.h"
#include "game/Scripts/SaveSystem/FactoryProgress.h"
#include "game/Scripts/SaveSystem/GameData.h"
#include "game/Scripts/SaveSystem/OptionsData.h"
#include "game/Scripts/SaveSystem/QuestsProgress.h"
#include "game/Scripts/SaveSystem/TutorialsProgress.h"
#include "game/Scripts/SaveSystem/UpgradesProgress.h"
#include "game/Scripts/UI/FactoryUI.h"

class CoinsController;
class ConstructionsManager;
class FactoryController;
class PopulationController;
class ProgressionController;
class QuestsController;
class UpgradesController;

namespace Marrowick::Stonequay::Core {

class ILocationNumberController;

// The town's keeper of the player's progress. At the level start it reads the save file, loads the
// seven records and pushes them into the controllers; on a focus loss it pulls the live values back
// and writes the file. Each record is shared: the save manager's list keeps the same object once
// stored, so changes made through these properties reach the next save.
class LevelManager : public engine::Component, public engine::di::IInitializable {
public:
    using Interfaces = engine::di::Interfaces<engine::di::IInitializable>;

    LevelManager() = default;

    // Called once by the container after every component has woken and before any starts.
    void Initialize() override;
    void LoadData();
    void PrepareLevel();
    // Pulls the live values into the records and writes the file; nothing before this level's
    // records are loaded.
    void SaveData();
    void PauseGame(bool pause);
    // Opens the town directly, not through the loading scene.
    void LoadLevel();

    void VisitFields(engine::scenefile::FieldVisitor& visitor);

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

protected:
    void OnApplicationFocus(bool hasFocus) override;

private:
    // Tests fill the records as the level start does.
    friend class LevelManagerTestAccess;
    friend struct engine::di::InjectAccess;

    // The ladders, the milestones and the location number serve the restore's checks and the
    // location carried in the game record.
    void Construct(CoinsController& controller, ConstructionsManager& constructionsManager,
                   QuestsController& questsController, UpgradesController& upgradesController,
                   FactoryController& factoryController, ProgressionController& progressionController,
                   PopulationController& populationController, FactoryUpgradesConfig& factoryUpgradesConfig,
                   MilestonesData& milestonesData, ILocationNumberController& locationNumberController);

    // Restore checks: what a file from another build or a hand edit can hold.
    void ClampFactoryLevels();
    void ClampEconomy();
    void ClampChapter();
    void DropUnknownUpgrades();
    FactoryType UnlockedAreas() const;
    int32_t RestoredMaxLevel() const;
    void RestoreLocationNumber();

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

    // The factory panels, restored from the factory levels.
    engine::Ref<FactoryUI> _woodFactory;
    engine::Ref<FactoryUI> _rockFactory;
    engine::Ref<FactoryUI> _metalFactory;

    std::shared_ptr<SaveSystem::GameData> _gameData = std::make_shared<SaveSystem::GameData>(0, 0, true, 0);
    std::shared_ptr<SaveSystem::UpgradesProgress> _upgradesData;
    std::shared_ptr<::FactoryProgress> _factoryProgress;
    std::shared_ptr<SaveSystem::ConstructionsProgress> _constructionsProgress;
    std::shared_ptr<SaveSystem::QuestsProgress> _questsProgress;
    std::shared_ptr<::TutorialsProgress> _tutorialsProgress;
    std::shared_ptr<SaveSystem::OptionsData> _optionsData;
    bool _levelFinished = false;

    CoinsController* _coinsController = nullptr;
    PopulationController* _populationController = nullptr;
    ConstructionsManager* _constructionsManager = nullptr;
    QuestsController* _questsController = nullptr;
    UpgradesController* _upgradesController = nullptr;
    FactoryController* _factoryController = nullptr;
    ProgressionController* _progressionController = nullptr;
    FactoryUpgradesConfig* _factoryUpgradesConfig = nullptr;
    MilestonesData* _milestonesData = nullptr;
    ILocationNumberController* _locationNumberController = nullptr;
    // This level's records are loaded: only then may a save pull values into them.
    bool _dataLoaded = false;
};

} // namespace Marrowick::Stonequay::Core

// The injection is compiled once, in LevelManager.cpp, where the controllers it resolves are
// complete: several of them take a LevelManager& themselves, so this header cannot include them.
extern template void engine::di::detail::InjectChain<Marrowick::Stonequay::Core::LevelManager>(
    engine::di::Container&, Marrowick::Stonequay::Core::LevelManager&);
