/*
 * Links a tutorial step to the factory controller's level event. Construct has to run before
 * Awake, which subscribes only if the controller is already set. A matching event latches
 * _isUpgraded and drops the subscription, and the end condition reads that latch; OnDestroy drops
 * the subscription if no upgrade came.
 */
#include "game/Scripts/Tutorials/UpgradeFactoryTutorialStep.h"

namespace Marrowick::Stonequay::Tutorials {

void UpgradeFactoryTutorialStep::VisitFields(engine::scenefile::FieldVisitor& visitor) {
    MovableCameraTutorialStep::VisitFields(visitor);
    visitor.Field("_factory", _factory);
    visitor.Field("_factoryView", _factoryView);
}

void UpgradeFactoryTutorialStep::Construct(FactoryController& factoryController) {
    _factoryController = &factoryController;
}

void UpgradeFactoryTutorialStep::Awake() {
    if (_factoryController != nullptr) {
        _levelChangedHandler =
            _factoryController->LevelChanged.Add([this](FactoryType type) { LevelChanged(type); });
    }
}

void UpgradeFactoryTutorialStep::OnDestroy() {
    Cleanup();
    MovableCameraTutorialStep::OnDestroy();
}

bool UpgradeFactoryTutorialStep::IsStartConditionMet() {
    const ConstructionObject* first = _factory->FirstBuiltObject();
    return first != nullptr && first->IsBuilt();
}

bool UpgradeFactoryTutorialStep::IsEndConditionMet() {
    return IsButtonClicked() || _factoryView->WasPressed() || _isUpgraded;
}

void UpgradeFactoryTutorialStep::LevelChanged(FactoryType type) {
    // Raised from inside a purchase: a step without its factory must not break the purchase, and
    // reports the missing reference at its own start instead.
    const Factory* factory = _factory.getOrNull();
    // The event carries the type that was upgraded, so a different type must leave this step
    // subscribed and waiting.
    if (factory == nullptr || type != factory->Type()) {
        return;
    }
    _isUpgraded = true;
    Cleanup();
}

// A zero handle marks no subscription, so a second call, as when OnDestroy follows an upgrade,
// removes nothing.
void UpgradeFactoryTutorialStep::Cleanup() {
    if (_levelChangedHandler != 0 && _factoryController != nullptr) {
        _factoryController->LevelChanged.Remove(_levelChangedHandler);
    }
    _levelChangedHandler = 0;
}

} // namespace Marrowick::Stonequay::Tutorials
