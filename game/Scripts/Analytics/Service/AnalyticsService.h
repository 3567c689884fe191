/*
 * Declares the service between the game's typed event calls and the text-based sender, which it
 * receives by injection and reaches through one reference.
 */
#pragma once

#include <cstdint>
#include <string>

#include "engine/di/Injection.h"
#include "game/Scripts/Analytics/Sender/IAnalyticsSender.h"
#include "game/Scripts/Analytics/Service/IAnalyticsService.h"

namespace Marrowick::Stonequay::Analytics {

// Turns the game's events into named text parameters for the sender.
class AnalyticsService : public IAnalyticsService {
public:
    using Interfaces = engine::di::Interfaces<IAnalyticsService>;
    using ConstructorArgs = engine::di::Args<IAnalyticsSender&>;

    // Only the reference is stored, so the sender has to outlive this service.
    explicit AnalyticsService(IAnalyticsSender& analyticsSender);

    void SendTutorialCompleted(const std::string& tutorialName) override;
    void SendFactoryUnlocked(int32_t locationNumber, FactoryType factoryType) override;
    void SendFactoryLevelUp(int32_t locationNumber, FactoryType factoryType, int32_t factoryLevel) override;
    void SendLocationUpgrade(int32_t locationNumber, const std::string& upgradeName) override;
    void SendQuestCompleted(int32_t locationNumber, int32_t questNumber) override;
    void SendLocationCompleted(int32_t locationNumber) override;

private:
    // The location and factory name pair with which both factory events begin; callers append
    // further parameters after it.
    StringParameters GetLocationParameters(int32_t locationNumber, FactoryType factoryType) const;

    // Not owned; being a reference, it cannot be pointed at another sender after construction.
    IAnalyticsSender& _analyticsSender;
};

} // namespace Marrowick::Stonequay::Analytics
