/*
 * The interface through which game code reports progress with typed arguments, leaving event
 * names, parameter names and text conversion to the implementation.
 */
#pragma once

#include <cstdint>
#include <string>

#include "game/Scripts/Configs/FactoryType.h"

namespace Marrowick::Stonequay::Analytics {

// The game's analytics events.
class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;
    virtual void SendTutorialCompleted(const std::string& tutorialName) = 0;
    // Expects one kind rather than a set of unlocked kinds, since AnalyticsService sends the
    // argument as a single factory_name value.
    virtual void SendFactoryUnlocked(int32_t locationNumber, FactoryType factoryType) = 0;
    virtual void SendFactoryLevelUp(int32_t locationNumber, FactoryType factoryType,
                                    int32_t factoryLevel) = 0;
    virtual void SendLocationUpgrade(int32_t locationNumber, const std::string& upgradeName) = 0;
    virtual void SendQuestCompleted(int32_t locationNumber, int32_t questNumber) = 0;
    virtual void SendLocationCompleted(int32_t locationNumber) = 0;
};

} // namespace Marrowick::Stonequay::Analytics
