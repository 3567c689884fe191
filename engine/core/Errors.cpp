/*
 * Throws the error for using a dead reference, with wording that separates a destroyed target from
 * a reference that was never set.
 */
#include "engine/core/Errors.h"

#include "engine/core/Ref.h"

namespace engine::detail {

void ThrowDeadReference(const std::type_info& type, bool wasSet) {
    if (wasSet) {
        throw DeadReferenceError("The object of type '" + TypeName(type) +
                                 "' has been destroyed but you are still trying to access it.");
    }
    throw DeadReferenceError("The reference of type '" + TypeName(type) + "' was never set.");
}

} // namespace engine::detail
