/*
 * Declares the sender that maps IAnalyticsSender onto the analytics client, and the exception its
 * mixed-map overload raises. The sender has no data members; conversion is done by static helpers
 * that return a fresh parameter list for each event.
 */
#pragma once

#include <any>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/di/Injection.h"
#include "engine/services/AnalyticsClient.h"
#include "game/Scripts/Analytics/Sender/IAnalyticsSender.h"

namespace Marrowick::Stonequay::Analytics {

// A mixed parameter whose value the library cannot take; carries that value.
class UnsupportedParameterError : public std::invalid_argument {
public:
    // Takes the value by copy and moves it into the member, so the error still holds it after the
    // caller's map is gone.
    UnsupportedParameterError(const std::string& message, std::any value)
        : std::invalid_argument(message), _value(std::move(value)) {}
    // The reference is valid only as long as this exception object lives.
    const std::any& Value() const { return _value; }

private:
    std::any _value;
};

// Sends each event with one call of the analytics client's event logging.
class FirebaseAnalyticsSender : public IAnalyticsSender {
public:
    using Interfaces = engine::di::Interfaces<IAnalyticsSender>;

    void Send(const std::string& eventValue) override;
    void Send(const std::string& eventValue, const std::string& parameterName,
              const std::string& parameterValue) override;
    // An int argument also selects this overload, since it converts to double but not to
    // std::string; a number meant to arrive as text has to be converted by the caller.
    void Send(const std::string& eventValue, const std::string& parameterName,
              double parameterValue) override;
    void Send(const std::string& eventValue, const StringParameters& stringParams) override;
    // Throws UnsupportedParameterError when a value is empty or of another type than the four
    // supported ones.
    void Send(const std::string& eventValue, const ObjectParameters& objectParams) override;

private:
    static std::vector<engine::services::AnalyticsParameter>
    GetParameters(const StringParameters& stringParams);
    static std::vector<engine::services::AnalyticsParameter>
    GetParameters(const ObjectParameters& objectParams);
    static engine::services::AnalyticsParameter GetParameter(const std::pair<std::string, std::any>& entry);
};

} // namespace Marrowick::Stonequay::Analytics
