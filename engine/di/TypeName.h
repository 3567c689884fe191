#pragma once

#include <string>
#include <typeindex>
#include <typeinfo>

namespace engine::di {

// The readable (demangled) name of a type, for error messages.
std::string TypeName(std::type_index type);

template <class T> std::string TypeName() {
    return TypeName(std::type_index(typeid(T)));
}

} // namespace engine::di
