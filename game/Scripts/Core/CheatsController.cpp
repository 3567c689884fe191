/*
 * Adds fixed amounts of coins and population, or clears the saves and reloads, through controllers
 * handed in by Construct. Awake destroys the owning object, and OnDestroy takes the handlers off
 * whichever buttons still exist.
 */
#include "game/Scripts/Core/CheatsController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/Scripts/SaveSystem/SaveLoadManager.h"
#include "game/Scripts/Utils/SaturatingMath.h"

// The controllers are borrowed, not owned; until this runs, AddCoins and AddPopulation do nothing.
void CheatsController::Construct(CoinsController& coinsController,
                                 ProgressionController& progressionController,
                                 PopulationController& populationController) {
    _coinsController = &coinsController;
    _progressionController = &progressionController;
    _populationController = &populationController;
}

// These names identify the fields to the scene visitor, so renaming a member must not change its
// string without the scene data.
void CheatsController::VisitFields(engine::scenefile::FieldVisitor& visitor) {
    visitor.Field("_addCoinsButton", _addCoinsButton);
    visitor.Field("_addPopulationButton", _addPopulationButton);
    visitor.Field("_skipTask", _skipTask);
    visitor.Field("_clearSavesButton", _clearSavesButton);
    visitor.Field("_coinsToAdd", _coinsToAdd);
    visitor.Field("_populationToAdd", _populationToAdd);
}

void CheatsController::Awake() {
    engine::Destroy(gameObject());
}

// Nothing adds these handlers; taking them off keeps the buttons clean should anything ever do so.
void CheatsController::OnDestroy() {
    // Takes the button by reference and the action as a member pointer, so one helper serves all
    // four pairs. getOrNull skips a button that was never set or is already gone.
    auto unhook = [this](const engine::Ref<engine::ui::Button>& button, void (CheatsController::*action)()) {
        if (auto* alive = button.getOrNull()) {
            alive->OnClick.RemoveListener(this, action);
        }
    };
    unhook(_addCoinsButton, &CheatsController::AddCoins);
    unhook(_addPopulationButton, &CheatsController::AddPopulation);
    unhook(_clearSavesButton, &CheatsController::ClearSaves);
    unhook(_skipTask, &CheatsController::SkipTask);
}

void CheatsController::AddCoins() {
    if (_coinsController != nullptr) {
        auto& coins = _coinsController->Coins();
        // Saturating addition keeps a balance near the 64-bit limit at that limit instead of
        // wrapping to a negative one.
        coins = SaturatingMath::Add(coins.Value(), _coinsToAdd);
    }
}

void CheatsController::AddPopulation() {
    if (_populationController != nullptr) {
        auto& population = _populationController->Population();
        // Assigns through the observable, the same way as coins, and also stops at the 64-bit
        // limit.
        population = SaturatingMath::Add(population.Value(), _populationToAdd);
    }
}

void CheatsController::ClearSaves() {
    using Marrowick::Stonequay::SaveSystem::SaveLoadManager;
    // A reload after a failed clear would restore the old progress while the panel claims otherwise.
    if (!SaveLoadManager::ClearAllSaveData()) {
        engine::Log::Error("[CheatsController] The saves were not cleared: " +
                           SaveLoadManager::LastWriteFailure());
        return;
    }
    // Reached only after a successful clear, so the game restarts without the old progress.
    engine::SceneManager::LoadScene(0);
}
