#pragma once

#include <cstdint>

namespace Marrowick::Stonequay::Core {

// The number of the location being played; only analytics events carry it.
class ILocationNumberController {
public:
    virtual ~ILocationNumberController() = default;
    virtual int32_t LocationNumber() const = 0;
    virtual void IncrementLocationNumber() = 0;
};

} // namespace Marrowick::Stonequay::Core
