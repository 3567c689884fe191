#pragma once

#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/core/TypeName.h"

namespace engine {

// An operation that is not valid in the object's current state.
class InvalidOperation : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A Ref was used after its target was destroyed (or it never had one).
class DeadReferenceError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

} // namespace engine
