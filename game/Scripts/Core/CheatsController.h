#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scenefile/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "game/Scripts/Core/CoinsController.h"
#include "game/Scripts/Core/PopulationController.h"
#include "game/Scripts/Core/ProgressionController.h"

// A debug panel of economy cheats. It removes its own object as soon as it wakes, and nothing
// wires its actions to buttons, so none of them runs in the game.
class CheatsController : public engine::Component {
public:
    void Construct(CoinsController& coinsController, ProgressionController& progressionController,
                   PopulationController& populationController);

    void AddCoins();
    void AddPopulation();
    // Clears the save file and opens the loading scene.
    void ClearSaves();
    void SkipTask() {}

    void VisitFields(engine::scenefile::FieldVisitor& visitor);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::ui::Button> _addCoinsButton;
    engine::Ref<engine::ui::Button> _addPopulationButton;
    engine::Ref<engine::ui::Button> _skipTask;
    engine::Ref<engine::ui::Button> _clearSavesButton;
    int64_t _coinsToAdd = 10000000000;
    int64_t _populationToAdd = 1000000;
    CoinsController* _coinsController = nullptr;
    PopulationController* _populationController = nullptr;
    ProgressionController* _progressionController = nullptr;
};
