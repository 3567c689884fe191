/*
 * Fixed event-name keys that AnalyticsService passes to the sender, one per kind of event; editing
 * a string here changes what the analytics service receives without any caller changing or failing
 * to compile.
 */
#pragma once

namespace Marrowick::Stonequay::Analytics {

// Event names as the analytics service receives them.
class AnalyticsEventsConstants {
public:
    static constexpr const char* TutorialStepCompleted = "tutorial_step_complete";
    static constexpr const char* FactoryUnlocked = "factory_unlock";
    static constexpr const char* FactoryLevelUp = "factory_levelup";
    static constexpr const char* LocationUpgrade = "location_upgrade";
    static constexpr const char* QuestCompleted = "quest_complete";
    static constexpr const char* LocationCompleted = "location_complete";
};

} // namespace Marrowick::Stonequay::Analytics
