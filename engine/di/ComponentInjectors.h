#pragma once

#include <typeindex>

#include "engine/core/Component.h"
#include "engine/di/Container.h"

namespace engine::di {

// Scene components are injected by their dynamic type, which only a registered type can give:
// every component type with a Construct must be registered once (the component registry of scene
// files does it for each type it knows). A type without Construct needs nothing.
class ComponentInjectors {
public:
    using Injector = void (*)(Container&, Component&);

    template <class T> static void Register();
    static void Register(std::type_index type, Injector injector);
    // Whether components of exactly this type get injected.
    static bool Has(std::type_index type);
    // Calls the Construct chain of the component's dynamic type; false when it has none registered.
    static bool Inject(Container& container, Component& component);
};

template <class T> void ComponentInjectors::Register() {
    static_assert(std::is_base_of_v<Component, T>, "register component types");
    static_assert(detail::ConstructCheck<T>::Checked);
    if constexpr (detail::HasConstruct<T>) {
        Register(typeid(T), [](Container& container, Component& component) {
            detail::InjectChain<T>(container, static_cast<T&>(component));
        });
    }
}

} // namespace engine::di
