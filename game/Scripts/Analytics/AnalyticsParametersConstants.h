/*
 * Fixed parameter-name keys that AnalyticsService pairs with text values. LocationNumber is shared
 * by five of the six events, so editing its string renames the parameter in all five at once.
 */
#pragma once

namespace Marrowick::Stonequay::Analytics {

// Parameter names as the analytics service receives them.
class AnalyticsParametersConstants {
public:
    static constexpr const char* TutorialName = "tutorial_name";
    static constexpr const char* LocationNumber = "location_number";
    static constexpr const char* FactoryName = "factory_name";
    static constexpr const char* FactoryLevel = "factory_level";
    static constexpr const char* UpgradeName = "upgrade_name";
    static constexpr const char* QuestNumber = "quest_number";
};

} // namespace Marrowick::Stonequay::Analytics
