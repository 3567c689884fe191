#pragma once

#include <cstdint>
#include <memory>

#include "engine/json/Node.h"

// Population thresholds at which the rock and metal areas can be unlocked.
class FactoriesUnlockData {
public:
    FactoriesUnlockData() = default;
    FactoriesUnlockData(int64_t unlockRock, int64_t unlockMetal)
        : _unlockRock(unlockRock), _unlockMetal(unlockMetal) {}

    int64_t UnlockRock() const { return _unlockRock; }
    int64_t UnlockMetal() const { return _unlockMetal; }

    static std::shared_ptr<FactoriesUnlockData> FromJson(const engine::json::Node& node);

private:
    int64_t _unlockRock = 0;
    int64_t _unlockMetal = 0;
};
