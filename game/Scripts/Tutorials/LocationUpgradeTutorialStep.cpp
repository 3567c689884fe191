/*
 * Delays a button step until enough constructions are built, by recounting them at each test.
 * Construct must supply the manager before the first test.
 */
#include "game/Scripts/Tutorials/LocationUpgradeTutorialStep.h"

namespace Marrowick::Stonequay::Tutorials {

void LocationUpgradeTutorialStep::VisitFields(engine::scenefile::FieldVisitor& visitor) {
    ButtonTutorialStep::VisitFields(visitor);
    visitor.Field("_amountOfBuiltObjects", _amountOfBuiltObjects);
}

void LocationUpgradeTutorialStep::Construct(ConstructionsManager& constructionsManager) {
    _constructionsManager = &constructionsManager;
}

bool LocationUpgradeTutorialStep::IsStartConditionMet() {
    int32_t built = 0;
    for (const auto& reference : _constructionsManager->Objects()) {
        const ConstructionObject* construction = reference.getOrNull();
        if (construction != nullptr && construction->IsBuilt()) {
            ++built;
        }
    }
    // With the default of 2, one built construction keeps waiting and two start the step; zero or
    // less starts it at once.
    return built >= _amountOfBuiltObjects;
}

} // namespace Marrowick::Stonequay::Tutorials
