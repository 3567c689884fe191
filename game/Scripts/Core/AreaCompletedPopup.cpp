/*
 * Finishes a location in a fixed order: report, raise the number, copy it to the game record,
 * save, then load the loading scene. Construct must have supplied all three services first, or
 * LoadNextScene logs an error and changes nothing.
 */
#include "game/Scripts/Core/AreaCompletedPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/Scripts/Scene/SceneName.h"

// Only addresses are kept, so the services must outlive this popup.
void AreaCompletedPopup::Construct(
    Marrowick::Stonequay::Core::ILocationNumberController& locationNumberController,
    Marrowick::Stonequay::Analytics::IAnalyticsService& analyticsService,
    Marrowick::Stonequay::Core::LevelManager& levelManager) {
    _locationNumberController = &locationNumberController;
    _analyticsService = &analyticsService;
    _levelManager = &levelManager;
}

void AreaCompletedPopup::VisitFields(engine::scenefile::FieldVisitor& visitor) {
    Popup::VisitFields(visitor);
}

void AreaCompletedPopup::LoadNextScene() {
    if (_locationNumberController == nullptr || _analyticsService == nullptr || _levelManager == nullptr) {
        engine::Log::Error(
            engine::Log::Format("[AreaCompletedPopup] '{0}' was not injected; the location is not completed.",
                                gameObject().Name()));
        return;
    }
    // Must come before the increment: finishing location 3 reports 3, while the save below holds
    // 4.
    _analyticsService->SendLocationCompleted(_locationNumberController->LocationNumber());
    _locationNumberController->IncrementLocationNumber();
    // The next town's container starts its number again; the save carries it across the reload.
    if (const auto& gameData = _levelManager->GameData()) {
        gameData->CurrentLocation = _locationNumberController->LocationNumber();
    }
    // Saving has to follow the copy above, or the reload would bring back the finished location's
    // number.
    _levelManager->SaveData();
    engine::SceneManager::LoadScene(static_cast<int>(Marrowick::Stonequay::Scene::SceneName::Loading));
}
