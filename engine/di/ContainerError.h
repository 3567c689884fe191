#pragma once

#include "engine/core/Errors.h"

namespace engine::di {

// A binding or resolve mistake: an unbound type, a class bound only behind its interfaces, a
// constructor cycle. The message names the types involved.
class ContainerError : public InvalidOperation {
public:
    using InvalidOperation::InvalidOperation;
};

// Misuse of the signal bus: an undeclared signal, a second declaration, a double subscription.
class SignalError : public InvalidOperation {
public:
    using InvalidOperation::InvalidOperation;
};

} // namespace engine::di
