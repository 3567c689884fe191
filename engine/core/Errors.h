#pragma once

#include <stdexcept>
#include <string>
#include <typeinfo>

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

// The readable (demangled) name of a type, for messages.
std::string TypeName(const std::type_info& type);

} // namespace engine
