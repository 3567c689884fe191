/*
 * Collects the unlocked factory kinds as bits in one value: RegisterType adds bits and reports
 * them, and the two queries read them.
 */
#include "game/Scripts/Core/ProgressionController.h"

ProgressionController::ProgressionController(
    Marrowick::Stonequay::Core::ILocationNumberController& locationNumberController,
    Marrowick::Stonequay::Analytics::IAnalyticsService& analyticsService)
    : _locationNumberController(locationNumberController), _analyticsService(analyticsService) {}

void ProgressionController::RegisterType(FactoryType factoryType) {
    _factoryTypes |= factoryType;
    _analyticsService.SendFactoryUnlocked(_locationNumberController.LocationNumber(), factoryType);
}

bool ProgressionController::HasFactoryType(FactoryType factoryType) const {
    return (factoryType & _factoryTypes) != FactoryType::None;
}

FactoryType ProgressionController::GetCurrentType() const {
    // Metal is asked for before Rock because the bits add up: with Wood, Rock and Metal all set,
    // the other order would stop at Rock.
    if (HasFactoryType(FactoryType::Metal)) {
        return FactoryType::Metal;
    }
    if (HasFactoryType(FactoryType::Rock)) {
        return FactoryType::Rock;
    }
    return FactoryType::Wood;
}
