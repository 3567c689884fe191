#include "game/Scripts/Core/LevelManager.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/Scripts/Core/CoinsController.h"
#include "game/Scripts/Core/ConstructionsManager.h"
#include "game/Scripts/Core/FactoryController.h"
#include "game/Scripts/Core/Location/ILocationNumberController.h"
#include "game/Scripts/Core/PopulationController.h"
#include "game/Scripts/Core/ProgressionController.h"
#include "game/Scripts/Core/QuestsController.h"
#include "game/Scripts/Core/UpgradesController.h"
#include "game/Scripts/SaveSystem/SaveLoadManager.h"
#include "game/Scripts/Scene/SceneName.h"

namespace Marrowick::Stonequay::Core {

using SaveSystem::SaveLoadManager;

namespace {

// Used as a mask, so a new area's bit has to be added here or UnlockedAreas drops it from the
// save.
constexpr FactoryType AllAreas = FactoryType::Wood | FactoryType::Rock | FactoryType::Metal;

const FactoryUpgradeData* LadderOf(const FactoryUpgradesConfig& config, FactoryType type) {
    switch (type) {
    case FactoryType::Wood:
        return config.WoodConfig().get();
    case FactoryType::Rock:
        return config.RockConfig().get();
    case FactoryType::Metal:
        return config.MetalConfig().get();
    default:
        return nullptr;
    }
}

} // namespace

void LevelManager::Construct(CoinsController& controller, ConstructionsManager& constructionsManager,
                             QuestsController& questsController, UpgradesController& upgradesController,
                             FactoryController& factoryController,
                             ProgressionController& progressionController,
                             PopulationController& populationController,
                             FactoryUpgradesConfig& factoryUpgradesConfig, MilestonesData& milestonesData,
                             ILocationNumberController& locationNumberController) {
    _coinsController = &controller;
    _constructionsManager = &constructionsManager;
    _questsController = &questsController;
    _upgradesController = &upgradesController;
    _factoryController = &factoryController;
    _progressionController = &progressionController;
    _populationController = &populationController;
    _factoryUpgradesConfig = &factoryUpgradesConfig;
    _milestonesData = &milestonesData;
    _locationNumberController = &locationNumberController;
}

void LevelManager::VisitFields(engine::scenefile::FieldVisitor& visitor) {
    visitor.Field("_woodFactory", _woodFactory);
    visitor.Field("_rockFactory", _rockFactory);
    visitor.Field("_metalFactory", _metalFactory);
}

void LevelManager::Initialize() {
    // One pointer stands for all of them, because Construct sets them together. Returning here
    // leaves _dataLoaded false, so SaveData later writes nothing over the stored progress.
    if (_coinsController == nullptr) {
        engine::Log::Error(engine::Log::Format(
            "[LevelManager] '{0}' was not injected; the level starts without the saved progress.",
            gameObject().Name()));
        return;
    }
    LoadData();
    PrepareLevel();
}

void LevelManager::LoadData() {
    SaveLoadManager::InitSaveData();
    SetGameData(SaveLoadManager::Load(GameSaveKey, std::make_shared<SaveSystem::GameData>(0, 0, true, 0)));
    SetUpgradesData(SaveLoadManager::Load(UpgradesSaveKey, std::make_shared<SaveSystem::UpgradesProgress>()));
    SetFactoryProgress(SaveLoadManager::Load(FactoryProgressKey, std::make_shared<::FactoryProgress>()));
    SetQuestsProgress(
        SaveLoadManager::Load(QuestsProgressKey, std::make_shared<SaveSystem::QuestsProgress>()));
    SetTutorialsProgress(
        SaveLoadManager::Load(TutorialsProgressKey, std::make_shared<::TutorialsProgress>()));
    SetConstructionsProgress(SaveLoadManager::Load(
        ConstructionsProgressKey,
        std::make_shared<SaveSystem::ConstructionsProgress>(engine::OrderedMap<int32_t, int32_t>())));
    SetOptionsData(SaveLoadManager::Load(OptionsSaveKey, std::make_shared<SaveSystem::OptionsData>()));
    // Set only after all seven records have been handed to their setters, so no later step meets a
    // partly loaded set.
    _dataLoaded = true;
}

void LevelManager::PrepareLevel() {
    if (!_dataLoaded || _coinsController == nullptr) {
        return;
    }
    ClampEconomy();
    ClampChapter();
    DropUnknownUpgrades();
    _coinsController->Coins() = _gameData->Coins;
    _populationController->Population() = _gameData->Population;

    for (const auto& reference : _constructionsManager->Objects()) {
        if (ConstructionObject* construction = reference.getOrNull()) {
            if (const int32_t* level =
                    _constructionsProgress->ConstructionsLevels.Find(construction->ConstructionId())) {
                construction->SetLevel(*level);
            }
        }
    }

    for (const UpgradeEntry& upgrade : _upgradesController->UpgradesData().Upgrades) {
        if (_upgradesData->AppliedUpgrades.Contains(upgrade.Index)) {
            _upgradesController->Restore(upgrade);
        }
    }

    if (!_questsProgress->Progress) {
        _questsProgress->Progress = std::make_shared<SaveSystem::QuestsProgress::ProgressMap>();
    }
    _questsController->SetCurrentChapter(_questsProgress->CurrentChapter);
    _questsController->SetCurrentMilestone(_questsProgress->CurrentMilestone);
    _questsController->ProgressByType = _questsProgress->Progress;

    ClampFactoryLevels();
    _factoryController->CurrentLevels = _factoryProgress->Progress;

    // Before the unlock event, which carries the number.
    RestoreLocationNumber();
    _progressionController->RegisterType(UnlockedAreas());
    _progressionController->SetMaxLevel(RestoredMaxLevel());

    // An empty panel reference was named when the scene was composed.
    for (const auto* panel : {&_woodFactory, &_rockFactory, &_metalFactory}) {
        if (FactoryUI* factoryPanel = panel->getOrNull()) {
            factoryPanel->Restore();
        }
    }
}

void LevelManager::ClampFactoryLevels() {
    if (!_factoryProgress->Progress) {
        _factoryProgress->Progress = ::FactoryProgress::DefaultProgress();
    }
    auto& levels = *_factoryProgress->Progress;
    for (FactoryType type : {FactoryType::Wood, FactoryType::Rock, FactoryType::Metal}) {
        const FactoryUpgradeData* ladder = LadderOf(*_factoryUpgradesConfig, type);
        const int32_t rows = ladder != nullptr ? static_cast<int32_t>(ladder->Upgrade.size()) : 0;
        // A kind absent from the save is added at row 0 and passes without a warning.
        const int32_t saved = levels.TryAdd(type, 0) ? 0 : levels.At(type);
        // With 5 rows, a saved 7 becomes 4 and a saved -1 becomes 0. The inner max keeps the upper
        // bound at 0 for an empty or missing ladder; std::clamp requires that it not fall below
        // the lower bound.
        const int32_t kept = std::clamp(saved, 0, std::max(rows - 1, 0));
        if (kept != saved) {
            engine::Log::Warning(engine::Log::Format(
                "[LevelManager] The saved level row {0} of {1} lies outside its ladder of {2} rows; row {3} "
                "is restored.",
                saved, ToString(type), rows, kept));
            // Corrected in the record itself, so the next save stores the valid row.
            levels.Set(type, kept);
        }
    }
}

void LevelManager::ClampEconomy() {
    for (auto [value, field] :
         {std::pair{&_gameData->Coins, "Coins"}, {&_gameData->Population, "Population"}}) {
        if (*value < 0) {
            engine::Log::Warning(engine::Log::Format(
                "[LevelManager] The saved {0} {1} is below 0; 0 is restored.", field, *value));
            *value = 0;
        }
    }
}

void LevelManager::ClampChapter() {
    int32_t chapters = 0;
    for (const MilestoneEntry& row : _milestonesData->Milestones) {
        chapters = std::max(chapters, row.Chapter);
    }
    // One past the last chapter is a town that finished them all.
    const int32_t saved = _questsProgress->CurrentChapter;
    const int32_t kept = std::clamp(saved, 1, chapters + 1);
    if (kept != saved) {
        engine::Log::Warning(engine::Log::Format(
            "[LevelManager] The saved CurrentChapter {0} lies outside chapters 1 to {1}; chapter {2} is "
            "restored.",
            saved, chapters + 1, kept));
        _questsProgress->CurrentChapter = kept;
    }
}

void LevelManager::DropUnknownUpgrades() {
    std::set<int32_t> known;
    for (const UpgradeEntry& upgrade : _upgradesController->UpgradesData().Upgrades) {
        known.insert(upgrade.Index);
    }
    std::vector<int32_t> unknown;
    for (int32_t index : _upgradesData->AppliedUpgrades) {
        if (!known.contains(index)) {
            unknown.push_back(index);
        }
    }
    if (unknown.empty()) {
        return;
    }
    std::string listed;
    for (int32_t index : unknown) {
        listed += (listed.empty() ? "" : ", ") + std::to_string(index);
        _upgradesData->AppliedUpgrades.Remove(index);
    }
    engine::Log::Warning(engine::Log::Format(
        "[LevelManager] The saved AppliedUpgrades hold indexes no upgrade has ({0}); they are dropped.",
        listed));
}

FactoryType LevelManager::UnlockedAreas() const {
    // Wood is open in every town; bits of no area are dropped.
    return (_factoryProgress->LastFactory & AllAreas) | FactoryType::Wood;
}

int32_t LevelManager::RestoredMaxLevel() const {
    // The cap is not saved: each modernisation milestone already passed raised it by one.
    std::set<std::pair<int32_t, int32_t>> counted;
    int32_t raised = 0;
    // Each row enters the set whether or not it is passed or a modernisation. If the first row of
    // chapter 1, milestone 2 is no modernisation, a second row with the same pair is still
    // ignored.
    for (const MilestoneEntry& row : _milestonesData->Milestones) {
        // At chapter 2, milestone 1, every row of chapter 1 and milestone 0 of chapter 2 count as
        // passed, but milestone 1 itself does not. Two modernisations among the passed rows give a
        // cap of 3.
        const bool passed = row.Chapter < _questsProgress->CurrentChapter ||
                            (row.Chapter == _questsProgress->CurrentChapter &&
                             row.Milestone < _questsProgress->CurrentMilestone);
        // The quest panel pays the first row of a chapter and milestone only.
        if (counted.insert({row.Chapter, row.Milestone}).second && passed && row.IsModernization) {
            ++raised;
        }
    }
    return 1 + raised;
}

void LevelManager::RestoreLocationNumber() {
    const int32_t saved = _gameData->CurrentLocation;
    // Zero or a negative number in the record becomes location 1.
    _locationNumberController->SetLocationNumber(saved > 0 ? saved : 1);
}

void LevelManager::SaveData() {
    // Without loaded records there is nothing valid to write, so a call that comes too early is
    // ignored.
    if (!SaveLoadManager::Initialized() || !_dataLoaded) {
        return;
    }
    for (const auto& reference : _constructionsManager->Objects()) {
        if (const ConstructionObject* construction = reference.getOrNull()) {
            // Updates entries one by one instead of rebuilding the map, so levels saved for
            // constructions outside the current list are kept.
            _constructionsProgress->ConstructionsLevels.Set(construction->ConstructionId(),
                                                            construction->Level());
        }
    }
    _gameData->Coins = _coinsController->Coins().Value();
    _gameData->Population = _populationController->Population().Value();
    _gameData->FirstLogin = false;
    _factoryProgress->LastFactory = _progressionController->FactoryTypes();
    _questsProgress->CurrentChapter = _questsController->CurrentChapter();
    _questsProgress->CurrentMilestone = _questsController->CurrentMilestone();
    // Takes the pointer back as well, in case the controller's map was replaced since the level
    // start.
    _questsProgress->Progress = _questsController->ProgressByType;

    SaveLoadManager::Save(_gameData, GameSaveKey);
    SaveLoadManager::Save(_upgradesData, UpgradesSaveKey);
    SaveLoadManager::Save(_factoryProgress, FactoryProgressKey);
    SaveLoadManager::Save(_optionsData, OptionsSaveKey);
    SaveLoadManager::Save(_constructionsProgress, ConstructionsProgressKey);
    SaveLoadManager::Save(_questsProgress, QuestsProgressKey);
    SaveLoadManager::Save(_tutorialsProgress, TutorialsProgressKey);
    // Called once, after all seven records have been passed to Save.
    SaveLoadManager::UpdateSaveFile();
}

void LevelManager::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus && SaveLoadManager::Initialized()) {
        SaveData();
    }
}

void LevelManager::PauseGame(bool pause) {
    // Pauses do not nest: a single call with false restores normal speed however many pauses came
    // before, and replaces any other time scale with 1.
    engine::Time::SetTimeScale(pause ? 0.0f : 1.0f);
}

void LevelManager::LoadLevel() {
    // Makes no save call of its own; a caller that needs current progress stored must call
    // SaveData first.
    engine::SceneManager::LoadScene(static_cast<int>(Scene::SceneName::City));
}

} // namespace Marrowick::Stonequay::Core

// Explicit instantiation: the injection code for LevelManager is generated in this translation
// unit, where the controllers' headers are included, and other units can link to it.
template void engine::di::detail::InjectChain<Marrowick::Stonequay::Core::LevelManager>(
    engine::di::Container&, Marrowick::Stonequay::Core::LevelManager&);
