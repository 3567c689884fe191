#pragma once

#include <cstdint>

namespace Marrowick::Stonequay::Core {

// The number of the location being played; only analytics events carry it. The level start sets it
// from the save, so it survives the reload after an area is completed.
class ILocationNumberController {
public:
    virtual ~ILocationNumberController() = default;
    virtual int32_t LocationNumber() const = 0;
    virtual void IncrementLocationNumber() = 0;
    virtual void SetLocationNumber(int32_t locationNumber) = 0;
};

} // namespace Marrowick::Stonequay::Core
