#pragma once

#include <cstdint>

#include "engine/di/Injection.h"
#include "game/Scripts/Core/Location/ILocationNumberController.h"

namespace Marrowick::Stonequay::Core {

// Starts at 1 in every new level container, until the level start restores the saved number.
class LocationNumberController : public ILocationNumberController {
public:
    using Interfaces = engine::di::Interfaces<ILocationNumberController>;

    int32_t LocationNumber() const override { return _locationNumber; }
    void IncrementLocationNumber() override;
    void SetLocationNumber(int32_t locationNumber) override { _locationNumber = locationNumber; }

private:
    int32_t _locationNumber = 1;
};

} // namespace Marrowick::Stonequay::Core
