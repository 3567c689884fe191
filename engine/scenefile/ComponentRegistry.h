#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/di/ComponentInjectors.h"
#include "engine/json/Json.h"
#include "engine/scenefile/AssetRegistry.h"
#include "engine/scenefile/FieldVisitor.h"

namespace engine::scenefile {

// A method a persistent call may name (a popup's Show, Hide, LoadNextScene).
using MethodInvoker = std::function<void(Component&)>;

// Every component type a scene file may hold, by name, with its one field visitor and its
// callable methods; and the asset types (Assets()). Registering a type also registers its
// container injection (engine::di::ComponentInjectors).
class ComponentRegistry {
public:
    struct ComponentType {
        std::string Name;
        std::type_index Type = typeid(void);
        // Adds a default-made component (with its required companions) to an object.
        Component& (*Add)(GameObject&) = nullptr;
        // Makes a default component, not yet attached (template copies).
        std::unique_ptr<Component> (*Make)() = nullptr;
        std::function<void(Component&, FieldVisitor&)> VisitFields;
        std::map<std::string, MethodInvoker, std::less<>> Methods;

        // Makes `name` callable from persistent calls on components of this type.
        template <class T> ComponentType& Method(std::string name, void (T::*method)()) {
            Methods[std::move(name)] = [method](Component& component) {
                (static_cast<T&>(component).*method)();
            };
            return *this;
        }
    };

    // Registers T under `name` with its own visitor (member VisitFields or free Visit; a type
    // without one has no authored fields). Registering a type again replaces it.
    template <class T> ComponentType& Register(std::string name) {
        if constexpr (HasFieldVisitor<T>) {
            return Register<T>(std::move(name), [](FieldVisitor& visitor, T& component) {
                VisitFieldsOf(visitor, component);
            });
        } else {
            return Register<T>(std::move(name), [](FieldVisitor&, T&) {});
        }
    }
    template <class T, class F> ComponentType& Register(std::string name, F visit) {
        static_assert(std::is_base_of_v<Component, T>, "register component types");
        static_assert(std::is_default_constructible_v<T>, "scene components are made default, then loaded");
        di::ComponentInjectors::Register<T>();
        ComponentType type;
        type.Name = std::move(name);
        type.Type = typeid(T);
        type.Add = [](GameObject& object) -> Component& {
            return object.AddComponent<T>();
        };
        type.Make = []() -> std::unique_ptr<Component> {
            return std::unique_ptr<Component>(new T());
        };
        type.VisitFields = [visit](Component& component, FieldVisitor& visitor) {
            visit(visitor, static_cast<T&>(component));
        };
        return Add(std::move(type));
    }

    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(std::type_index type) const;
    const ComponentType* FindFor(const Component& component) const { return Find(typeid(component)); }

    // How objects that live outside scenes (clips, mixer groups) are found by the names files give.
    template <class T> void RegisterNamedObjects(std::function<T*(std::string_view name)> find) {
        static_assert(std::is_base_of_v<Object, T>, "named objects are engine objects");
        _named[typeid(T)] = [find = std::move(find)](std::string_view name) -> Object* {
            return find(name);
        };
    }
    // The object of that type and name; nullptr when none, throws when the type has no lookup.
    Object* FindNamed(std::type_index type, std::string_view name) const;
    bool HasNamedObjects(std::type_index type) const { return _named.contains(type); }

    AssetRegistry& Assets() { return _assets; }
    const AssetRegistry& Assets() const { return _assets; }

    // The component's authored fields as JSON (diagnostics): references as object paths, assets by
    // their file, persistent calls as {target, component, method}. Throws for an unregistered type.
    json::Tree Dump(const Component& component) const;

private:
    ComponentType& Add(ComponentType type);

    std::vector<std::unique_ptr<ComponentType>> _types;
    std::map<std::type_index, std::function<Object*(std::string_view)>> _named;
    AssetRegistry _assets;
};

} // namespace engine::scenefile
