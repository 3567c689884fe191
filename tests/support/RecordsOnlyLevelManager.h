#pragma once

#include "game/Scripts/Core/LevelManager.h"

namespace testsupport {

// The level manager with its records only, for test scenes that bind none of the controllers its
// level start needs; register it under "LevelManager" in the real one's place.
class RecordsOnlyLevelManager : public Marrowick::Stonequay::Core::LevelManager {
public:
    void Construct() {}
};

} // namespace testsupport
