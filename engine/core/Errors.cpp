#include "engine/core/Errors.h"

#include <cstdlib>
#include <memory>

#include <cxxabi.h>

namespace engine {

std::string TypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

} // namespace engine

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
