#pragma once

#include <any>
#include <string>

#include "engine/core/OrderedMap.h"

namespace Marrowick::Stonequay::Analytics {

// Parameters in the order they were added, which is the order the service receives them.
using StringParameters = engine::OrderedMap<std::string, std::string>;
// Values of mixed type: text, double, 32-bit integer or 32-bit float.
using ObjectParameters = engine::OrderedMap<std::string, std::any>;

// Hands events to the analytics library.
class IAnalyticsSender {
public:
    virtual ~IAnalyticsSender() = default;
    virtual void Send(const std::string& eventValue) = 0;
    virtual void Send(const std::string& eventValue, const std::string& parameterName,
                      const std::string& parameterValue) = 0;
    virtual void Send(const std::string& eventValue, const std::string& parameterName,
                      double parameterValue) = 0;
    virtual void Send(const std::string& eventValue, const StringParameters& stringParams) = 0;
    virtual void Send(const std::string& eventValue, const ObjectParameters& objectParams) = 0;
};

} // namespace Marrowick::Stonequay::Analytics
