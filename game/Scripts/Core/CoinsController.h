#pragma once

#include <cstdint>

#include "engine/async/ObservableValue.h"

// The player's coins. Writers assign the old value plus their amount (use SaturatingMath::Add so a
// balance at the 64-bit limit stays there).
class CoinsController {
public:
    engine::async::ObservableValue<int64_t>& Coins() { return _coins; }
    const engine::async::ObservableValue<int64_t>& Coins() const { return _coins; }

    bool CanAfford(int64_t price) const { return _coins.Value() >= price; }
    // Never leaves a negative balance: spending more than the player has leaves 0.
    void Spend(int64_t price);

private:
    engine::async::ObservableValue<int64_t> _coins{0};
};
