/*
 * Lowers the population by a whole-number price and stops at 0: 5 less 8 gives 0.
 */
#include "game/Scripts/Core/PopulationController.h"

#include <algorithm>

#include "game/Scripts/Utils/SaturatingMath.h"

void PopulationController::Spend(double price) {
    const int64_t amount = SaturatingMath::ToInt64(price);
    _population.SetValue(std::max<int64_t>(0, SaturatingMath::Subtract(_population.Value(), amount)));
}
