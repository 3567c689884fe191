#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/scenefile/FieldVisitor.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Core/CoinsController.h"
#include "game/Scripts/Core/ConstructionObject.h"
#include "game/Scripts/Core/Location/ILocationNumberController.h"
#include "game/Scripts/Core/PopulationController.h"

// The town's coin and population labels: each follows its value in the short number form. Nothing
// else in the game shows them outside the factory panels.
class EconomyCountersView : public engine::Component {
public:
    void Construct(CoinsController& coinsController, PopulationController& populationController);
    void VisitFields(engine::scenefile::FieldVisitor& visitor);

protected:
    void Start() override;

private:
    engine::Ref<engine::ui::Text> _coins;
    engine::Ref<engine::ui::Text> _population;
    CoinsController* _coinsController = nullptr;
    PopulationController* _populationController = nullptr;
};

// Shows an object (the button that opens the area-completed popup) once every listed construction
// is built, so the player closes a location when its last area stands, not before; and only while
// this town's location is not closed yet (the restored location number has not passed it), so a
// town reopened after "Next location" does not offer it again.
class AreaCompletedButton : public engine::Component {
public:
    void Construct(Marrowick::Stonequay::Core::ILocationNumberController& locationNumberController);
    void VisitFields(engine::scenefile::FieldVisitor& visitor);

protected:
    void Start() override;
    void Update() override;

private:
    bool AllBuilt() const;
    bool Closed() const;

    std::vector<engine::Ref<ConstructionObject>> _constructions;
    engine::Ref<engine::GameObject> _button;
    // The location number of this town.
    int32_t _location = 1;
    Marrowick::Stonequay::Core::ILocationNumberController* _locationNumberController = nullptr;
};
