/*
 * Keeps one shared table from a component's exact type to the function that injects it, filled by
 * Register and read by Inject.
 */
#include "engine/di/ComponentInjectors.h"

#include <unordered_map>

namespace engine::di {

namespace {

// Built on first call, so registering during static initialisation works too.
std::unordered_map<std::type_index, ComponentInjectors::Injector>& Table() {
    static std::unordered_map<std::type_index, ComponentInjectors::Injector> table;
    return table;
}

} // namespace

void ComponentInjectors::Register(std::type_index type, Injector injector) {
    Table()[type] = injector;
}

bool ComponentInjectors::Has(std::type_index type) {
    return Table().contains(type);
}

bool ComponentInjectors::Inject(Container& container, Component& component) {
    auto it = Table().find(typeid(component));
    if (it == Table().end()) {
        return false;
    }
    it->second(container, component);
    return true;
}

} // namespace engine::di
