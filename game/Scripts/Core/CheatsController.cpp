#include "game/Scripts/Core/CheatsController.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/Scripts/SaveSystem/SaveLoadManager.h"
#include "game/Scripts/Utils/SaturatingMath.h"

void CheatsController::Construct(CoinsController& coinsController,
                                 ProgressionController& progressionController,
                                 PopulationController& populationController) {
    _coinsController = &coinsController;
    _progressionController = &progressionController;
    _populationController = &populationController;
}

void CheatsController::Awake() {
    engine::Destroy(gameObject());
}

void CheatsController::AddCoins() {
    if (_coinsController != nullptr) {
        auto& coins = _coinsController->Coins();
        coins = SaturatingMath::Add(coins.Value(), _coinsToAdd);
    }
}

void CheatsController::AddPopulation() {
    if (_populationController != nullptr) {
        auto& population = _populationController->Population();
        population = SaturatingMath::Add(population.Value(), _populationToAdd);
    }
}

void CheatsController::ClearSaves() {
    Marrowick::Stonequay::SaveSystem::SaveLoadManager::ClearAllSaveData();
    engine::SceneManager::LoadScene(0);
}
