#pragma once

#include <cstdint>

#include "engine/di/Injection.h"
#include "game/Scripts/Analytics/Service/IAnalyticsService.h"
#include "game/Scripts/Configs/FactoryType.h"
#include "game/Scripts/Core/Location/ILocationNumberController.h"

// The level's progression: which factory areas are unlocked and the building level cap.
class ProgressionController {
public:
    using ConstructorArgs = engine::di::Args<Marrowick::Stonequay::Core::ILocationNumberController&,
                                             Marrowick::Stonequay::Analytics::IAnalyticsService&>;

    ProgressionController(Marrowick::Stonequay::Core::ILocationNumberController& locationNumberController,
                          Marrowick::Stonequay::Analytics::IAnalyticsService& analyticsService);

    FactoryType FactoryTypes() const { return _factoryTypes; }
    void SetFactoryTypes(FactoryType factoryTypes) { _factoryTypes = factoryTypes; }
    // A construction at the cap gets a repair job instead of an upgrade.
    int32_t MaxLevel() const { return _maxLevel; }
    void SetMaxLevel(int32_t maxLevel) { _maxLevel = maxLevel; }

    // Unlocks the given kinds and reports exactly what was given, also when already unlocked.
    void RegisterType(FactoryType factoryType);
    // True when any bit of factoryType is unlocked.
    bool HasFactoryType(FactoryType factoryType) const;
    // The most advanced unlocked area: Metal, else Rock, else Wood.
    FactoryType GetCurrentType() const;

private:
    Marrowick::Stonequay::Core::ILocationNumberController& _locationNumberController;
    Marrowick::Stonequay::Analytics::IAnalyticsService& _analyticsService;
    FactoryType _factoryTypes = FactoryType::Wood;
    int32_t _maxLevel = 1;
};
