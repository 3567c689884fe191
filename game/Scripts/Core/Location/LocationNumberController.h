#pragma once

#include <cstdint>

#include "engine/di/Injection.h"
#include "game/Scripts/Core/Location/ILocationNumberController.h"

namespace Marrowick::Stonequay::Core {

// Not saved: every new level container starts again at 1.
class LocationNumberController : public ILocationNumberController {
public:
    using Interfaces = engine::di::Interfaces<ILocationNumberController>;

    int32_t LocationNumber() const override { return _locationNumber; }
    void IncrementLocationNumber() override;

private:
    int32_t _locationNumber = 1;
};

} // namespace Marrowick::Stonequay::Core
