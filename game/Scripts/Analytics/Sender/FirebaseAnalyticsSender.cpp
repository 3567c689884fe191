/*
 * Translates the sender interface's calls into calls of the analytics client. Events with no
 * parameter or a single one go straight through, while the two map overloads first build a list of
 * client parameters in the map's order. Mixed maps pass through GetParameter, which picks the
 * client's type from the type held in each std::any. The list is finished before the event is
 * logged, so an unsupported value throws and nothing of that event is sent.
 */
#include "game/Scripts/Analytics/Sender/FirebaseAnalyticsSender.h"

#include "engine/core/Errors.h"

namespace Marrowick::Stonequay::Analytics {

using engine::services::AnalyticsClient;
using engine::services::AnalyticsParameter;

void FirebaseAnalyticsSender::Send(const std::string& eventValue) {
    AnalyticsClient::LogEvent(eventValue);
}

void FirebaseAnalyticsSender::Send(const std::string& eventValue, const std::string& parameterName,
                                   const std::string& parameterValue) {
    AnalyticsClient::LogEvent(eventValue, parameterName, std::string_view(parameterValue));
}

void FirebaseAnalyticsSender::Send(const std::string& eventValue, const std::string& parameterName,
                                   double parameterValue) {
    AnalyticsClient::LogEvent(eventValue, parameterName, parameterValue);
}

void FirebaseAnalyticsSender::Send(const std::string& eventValue, const StringParameters& stringParams) {
    const auto parameters = GetParameters(stringParams);
    AnalyticsClient::LogEvent(eventValue, parameters);
}

void FirebaseAnalyticsSender::Send(const std::string& eventValue, const ObjectParameters& objectParams) {
    // May throw UnsupportedParameterError, in which case the LogEvent below is not reached, not
    // even with the parameters converted so far.
    const auto parameters = GetParameters(objectParams);
    AnalyticsClient::LogEvent(eventValue, parameters);
}

std::vector<AnalyticsParameter> FirebaseAnalyticsSender::GetParameters(const StringParameters& stringParams) {
    std::vector<AnalyticsParameter> parameters;
    // The final size is known up front, so the list is allocated once.
    parameters.reserve(stringParams.Count());
    for (const auto& [name, value] : stringParams) {
        parameters.emplace_back(name, value);
    }
    return parameters;
}

std::vector<AnalyticsParameter> FirebaseAnalyticsSender::GetParameters(const ObjectParameters& objectParams) {
    std::vector<AnalyticsParameter> parameters;
    parameters.reserve(objectParams.Count());
    for (const auto& entry : objectParams) {
        // One bad entry ends the whole conversion: the exception leaves this loop and the partly
        // filled list is discarded.
        parameters.push_back(GetParameter(entry));
    }
    return parameters;
}

// Tries the supported types one after another. The pointer form of any_cast returns null on a
// mismatch instead of throwing, and it matches the exact stored type only: a string literal stored
// as const char*, a bool or an int64_t matches none of the branches and ends in the error.
AnalyticsParameter FirebaseAnalyticsSender::GetParameter(const std::pair<std::string, std::any>& entry) {
    const std::any& value = entry.second;
    if (const auto* text = std::any_cast<std::string>(&value)) {
        return AnalyticsParameter(entry.first, *text);
    }
    if (const auto* number = std::any_cast<double>(&value)) {
        return AnalyticsParameter(entry.first, *number);
    }
    if (const auto* integer = std::any_cast<int32_t>(&value)) {
        // Widened without loss, so an int32_t 7 goes out as the 64-bit integer 7 and stays an
        // integer rather than becoming a double.
        return AnalyticsParameter(entry.first, int64_t{*integer});
    }
    if (const auto* single = std::any_cast<float>(&value)) {
        // Every float is exactly representable as a double, but the nearest float to 0.1 stays
        // that value and so arrives as about 0.100000001.
        return AnalyticsParameter(entry.first, static_cast<double>(*single));
    }
    // An empty std::any also falls through every branch; it is reported as "no value" because
    // there is no stored type to name.
    const std::string typeName = value.has_value() ? engine::TypeName(value.type()) : std::string("no value");
    throw UnsupportedParameterError(
        "Analytics parameter '" + entry.first + "' has a value of unsupported type " + typeName, value);
}

} // namespace Marrowick::Stonequay::Analytics
