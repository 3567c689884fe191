#pragma once

#include <stdexcept>

namespace engine::di {

// A binding or resolve mistake: an unbound type, a class bound only behind its interfaces, a
// constructor cycle. The message names the types involved.
class ContainerError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Misuse of the signal bus: an undeclared signal, a second declaration, a double subscription.
class SignalError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

} // namespace engine::di
