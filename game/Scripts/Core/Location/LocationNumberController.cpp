/*
 * Raises the location number by one, with no upper limit applied here.
 */
#include "game/Scripts/Core/Location/LocationNumberController.h"

namespace Marrowick::Stonequay::Core {

void LocationNumberController::IncrementLocationNumber() {
    ++_locationNumber;
}

} // namespace Marrowick::Stonequay::Core
