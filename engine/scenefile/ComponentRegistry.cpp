/*
 * Stores component types, finds them by name or exact type, looks up objects that live outside
 * scenes, and dumps a component to JSON. Dump finds the entry for the component's run-time type
 * and lets its VisitFields drive a FieldWriter.
 */
#include "engine/scenefile/ComponentRegistry.h"

#include "engine/core/Errors.h"
#include "engine/scenefile/FieldWriter.h"

namespace engine::scenefile {

ComponentRegistry::ComponentType& ComponentRegistry::Add(ComponentType type) {
    for (auto& existing : _types) {
        // A match on type or name replaces the entry at the same address, which matters to code
        // that compares ComponentType pointers, as ResolveCall does.
        if (existing->Type == type.Type || existing->Name == type.Name) {
            *existing = std::move(type);
            return *existing;
        }
    }
    _types.push_back(std::make_unique<ComponentType>(std::move(type)));
    return *_types.back();
}

const ComponentRegistry::ComponentType* ComponentRegistry::Find(std::string_view name) const {
    for (const auto& type : _types) {
        if (type->Name == name) {
            return type.get();
        }
    }
    return nullptr;
}

const ComponentRegistry::ComponentType* ComponentRegistry::Find(std::type_index type) const {
    for (const auto& entry : _types) {
        if (entry->Type == type) {
            return entry.get();
        }
    }
    return nullptr;
}

Object* ComponentRegistry::FindNamed(std::type_index type, std::string_view name) const {
    // A type with no lookup gives nullptr just as an unknown name does; HasNamedObjects tells the
    // two apart.
    auto lookup = _named.find(type);
    return lookup == _named.end() ? nullptr : lookup->second(name);
}

json::Tree ComponentRegistry::Dump(const Component& component) const {
    const ComponentType* type = FindFor(component);
    if (type == nullptr) {
        throw InvalidOperation("The component type '" + TypeName(typeid(component)) + "' is not registered.");
    }
    detail::WriteContext context;
    context.Registry = this;
    json::Tree fields = json::Tree::object();
    fields["type"] = type->Name;
    detail::FieldWriter writer(context, fields, "", component.InstanceId());
    // VisitFields takes a mutable component because readers use it too; the cast is there for that
    // signature, and FieldWriter takes values out without setting them.
    type->VisitFields(const_cast<Component&>(component), writer);
    return fields;
}

} // namespace engine::scenefile
