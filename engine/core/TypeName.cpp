#include "engine/core/TypeName.h"

#include <cstdlib>
#include <memory>

#include <cxxabi.h>

namespace engine {

namespace {

std::string Demangled(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

} // namespace

std::string TypeName(const std::type_info& type) {
    return Demangled(type.name());
}

std::string TypeName(std::type_index type) {
    return Demangled(type.name());
}

} // namespace engine
