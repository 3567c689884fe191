/*
 * Each public method picks an event name, turns its arguments into text and makes exactly one call
 * to the injected sender. Events with one parameter use the sender's name and value overload, the
 * others fill a StringParameters map whose insertion order is the order of sending. Both factory
 * events start from GetLocationParameters, so their first two parameters stay the same. The
 * service keeps nothing between calls.
 */
#include "game/Scripts/Analytics/Service/AnalyticsService.h"

#include "game/Scripts/Analytics/AnalyticsEventsConstants.h"
#include "game/Scripts/Analytics/AnalyticsParametersConstants.h"

namespace Marrowick::Stonequay::Analytics {

using Events = AnalyticsEventsConstants;
using Parameters = AnalyticsParametersConstants;

AnalyticsService::AnalyticsService(IAnalyticsSender& analyticsSender) : _analyticsSender(analyticsSender) {}

void AnalyticsService::SendTutorialCompleted(const std::string& tutorialName) {
    _analyticsSender.Send(Events::TutorialStepCompleted, Parameters::TutorialName, tutorialName);
}

void AnalyticsService::SendFactoryUnlocked(int32_t locationNumber, FactoryType factoryType) {
    // The map is a temporary that lives until Send returns.
    _analyticsSender.Send(Events::FactoryUnlocked, GetLocationParameters(locationNumber, factoryType));
}

void AnalyticsService::SendFactoryLevelUp(int32_t locationNumber, FactoryType factoryType,
                                          int32_t factoryLevel) {
    StringParameters parameters = GetLocationParameters(locationNumber, factoryType);
    // Set after the shared pair, so the level comes third: location 2, Wood, level 5 is sent as
    // location_number "2", factory_name "Wood", factory_level "5".
    parameters.Set(Parameters::FactoryLevel, std::to_string(factoryLevel));
    _analyticsSender.Send(Events::FactoryLevelUp, parameters);
}

void AnalyticsService::SendLocationUpgrade(int32_t locationNumber, const std::string& upgradeName) {
    StringParameters parameters;
    // Numbers are stored as decimal text because StringParameters holds only strings; location 3
    // becomes "3".
    parameters.Set(Parameters::LocationNumber, std::to_string(locationNumber));
    parameters.Set(Parameters::UpgradeName, upgradeName);
    _analyticsSender.Send(Events::LocationUpgrade, parameters);
}

void AnalyticsService::SendQuestCompleted(int32_t locationNumber, int32_t questNumber) {
    StringParameters parameters;
    parameters.Set(Parameters::LocationNumber, std::to_string(locationNumber));
    parameters.Set(Parameters::QuestNumber, std::to_string(questNumber));
    _analyticsSender.Send(Events::QuestCompleted, parameters);
}

void AnalyticsService::SendLocationCompleted(int32_t locationNumber) {
    // std::to_string makes this the text overload of Send; passing the bare number would select
    // the double overload and change the type of the parameter.
    _analyticsSender.Send(Events::LocationCompleted, Parameters::LocationNumber,
                          std::to_string(locationNumber));
}

// Returns a new map by value, so SendFactoryLevelUp can add to its copy without affecting another
// event.
StringParameters AnalyticsService::GetLocationParameters(int32_t locationNumber,
                                                         FactoryType factoryType) const {
    StringParameters parameters;
    parameters.Set(Parameters::LocationNumber, std::to_string(locationNumber));
    // ToString yields a single name such as "Wood" for one kind; a combination of bits would be
    // sent as one joined text such as "Wood, Rock".
    parameters.Set(Parameters::FactoryName, ToString(factoryType));
    return parameters;
}

} // namespace Marrowick::Stonequay::Analytics
