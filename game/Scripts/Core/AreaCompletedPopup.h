#pragma once

#include "engine/scenefile/FieldVisitor.h"
#include "game/Scripts/Analytics/Service/IAnalyticsService.h"
#include "game/Scripts/Core/LevelManager.h"
#include "game/Scripts/Core/Location/ILocationNumberController.h"
#include "game/Scripts/UI/Popup.h"

// Closes a completed location: reports it, moves on to the next location number and restarts the
// game from the loading scene, which rebuilds the town from the save.
class AreaCompletedPopup : public Marrowick::Stonequay::UI::Popup {
public:
    void Construct(Marrowick::Stonequay::Core::ILocationNumberController& locationNumberController,
                   Marrowick::Stonequay::Analytics::IAnalyticsService& analyticsService,
                   Marrowick::Stonequay::Core::LevelManager& levelManager);

    // Saves first (with the new location number in the game record), so the reload loses nothing.
    void LoadNextScene();

    void VisitFields(engine::scenefile::FieldVisitor& visitor);

private:
    Marrowick::Stonequay::Core::ILocationNumberController* _locationNumberController = nullptr;
    Marrowick::Stonequay::Analytics::IAnalyticsService* _analyticsService = nullptr;
    Marrowick::Stonequay::Core::LevelManager* _levelManager = nullptr;
};
