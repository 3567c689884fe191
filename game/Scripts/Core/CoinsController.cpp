/*
 * Subtracts with saturation before applying the floor of 0, so an extreme price cannot wrap round
 * into a large balance.
 */
#include "game/Scripts/Core/CoinsController.h"

#include <algorithm>

#include "game/Scripts/Utils/SaturatingMath.h"

void CoinsController::Spend(int64_t price) {
    _coins.SetValue(std::max<int64_t>(0, SaturatingMath::Subtract(_coins.Value(), price)));
}
