#pragma once

#include <cstdint>

#include "engine/async/ObservableValue.h"

// The town's population; raised by completed constructions, never spent in play. Writers assign
// the old value plus their amount (use SaturatingMath::Add).
class PopulationController {
public:
    engine::async::ObservableValue<int64_t>& Population() { return _population; }
    const engine::async::ObservableValue<int64_t>& Population() const { return _population; }

    bool CanAfford(double price) const { return static_cast<double>(_population.Value()) >= price; }
    // The price is truncated toward zero (saturating); the population never goes below 0.
    void Spend(double price);

private:
    engine::async::ObservableValue<int64_t> _population{0};
};
