#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/json/EnumNames.h"
#include "engine/json/Node.h"

namespace engine::scenefile {

class FieldVisitor;

// What a field holds; each visitor (loading, copying, dumping) handles every kind.
enum class FieldKind {
    Bool,
    Int32,
    Int64,
    Float,
    Double,
    String,
    Enum,
    Vector2,
    Vector3,
    Color,
    Reference, // Ref<GameObject> or Ref<SomeComponent>
    Named,     // Ref<SomeObject> of another kind (a clip, a mixer group): found by name
    Asset,     // std::shared_ptr<SomeAsset>
    List,      // std::vector<any of these>
    Record,    // a struct with its own visitor
    Calls,     // persistent method calls (a button's click list)
};

// Type-erased access to one field's storage, made by Describe(). Only the members of its kind are set.
struct FieldRef {
    FieldKind Kind = FieldKind::Bool;
    void* Value = nullptr;

    // Enum
    int64_t (*GetEnum)(const void*) = nullptr;
    void (*SetEnum)(void*, int64_t) = nullptr;
    std::optional<int64_t> (*ParseEnum)(std::string_view) = nullptr;
    std::string (*EnumName)(int64_t) = nullptr;
    // Reference
    bool WantsGameObject = false;
    const std::type_info* Target = nullptr;
    Object* (*GetObject)(const void*) = nullptr;
    // False when the object is not of the referenced type.
    bool (*SetObject)(void*, Object*) = nullptr;
    // Component targets: whether a component is of the referenced type.
    bool (*Accepts)(const Component&) = nullptr;
    // Asset
    std::type_index AssetType = typeid(void);
    std::shared_ptr<void> (*GetAsset)(const void*) = nullptr;
    void (*SetAsset)(void*, std::shared_ptr<void>) = nullptr;
    // List
    size_t (*Size)(const void*) = nullptr;
    void (*Resize)(void*, size_t) = nullptr;
    FieldRef (*Element)(void*, size_t) = nullptr;
    // Record
    void (*VisitRecord)(void*, FieldVisitor&) = nullptr;
    // Calls: adds a listener to the event
    void (*AddListener)(void*, std::function<void()>) = nullptr;
};

// A field's name, and older names it may still be stored under.
struct FieldInfo {
    std::string_view Name;
    std::span<const std::string_view> Aliases;
};

namespace detail {
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };
template <class T> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type { using Target = T; };
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type { using Element = T; };
template <class T>
concept HasMemberVisit = requires(T& value, FieldVisitor& visitor) {
    value.VisitFields(visitor);
};
template <class T>
concept HasFreeVisit = requires(T& value, FieldVisitor& visitor) {
    Visit(visitor, value);
};
template <class E>
concept ListenerEvent = requires(E& event, std::function<void()> listener) {
    event.AddListener(listener);
};
template <class E>
concept AddEvent = requires(E& event, std::function<void()> listener) {
    event.Add(listener);
};
} // namespace detail

// Whether T is a struct or component with its own field visitor.
template <class T>
inline constexpr bool HasFieldVisitor = detail::HasMemberVisit<T> || detail::HasFreeVisit<T>;

// Calls T's visitor: a member `void VisitFields(FieldVisitor&)` or a free `Visit(FieldVisitor&, T&)`.
template <class T> void VisitFieldsOf(FieldVisitor& visitor, T& value) {
    if constexpr (detail::HasMemberVisit<T>) {
        value.VisitFields(visitor);
    } else if constexpr (detail::HasFreeVisit<T>) {
        Visit(visitor, value);
    } else {
        static_assert(sizeof(T) == 0, "this type has no field visitor");
    }
}

template <class T> FieldRef Describe(T& value);

namespace detail {
template <class T> FieldRef DescribeList(std::vector<T>& list) {
    FieldRef ref;
    ref.Kind = FieldKind::List;
    ref.Value = &list;
    ref.Size = [](const void* v) {
        return static_cast<const std::vector<T>*>(v)->size();
    };
    ref.Resize = [](void* v, size_t n) {
        static_cast<std::vector<T>*>(v)->resize(n);
    };
    ref.Element = [](void* v, size_t i) {
        return Describe((*static_cast<std::vector<T>*>(v))[i]);
    };
    return ref;
}
} // namespace detail

// The access record of a field; T must be one of the field kinds.
template <class T> FieldRef Describe(T& value) {
    FieldRef ref;
    ref.Value = &value;
    if constexpr (std::is_same_v<T, bool>) {
        ref.Kind = FieldKind::Bool;
    } else if constexpr (std::is_same_v<T, int32_t>) {
        ref.Kind = FieldKind::Int32;
    } else if constexpr (std::is_same_v<T, int64_t>) {
        ref.Kind = FieldKind::Int64;
    } else if constexpr (std::is_same_v<T, float>) {
        ref.Kind = FieldKind::Float;
    } else if constexpr (std::is_same_v<T, double>) {
        ref.Kind = FieldKind::Double;
    } else if constexpr (std::is_same_v<T, std::string>) {
        ref.Kind = FieldKind::String;
    } else if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        ref.Kind = FieldKind::Enum;
        ref.GetEnum = [](const void* v) {
            return static_cast<int64_t>(static_cast<U>(*static_cast<const T*>(v)));
        };
        ref.SetEnum = [](void* v, int64_t n) {
            *static_cast<T*>(v) = static_cast<T>(static_cast<U>(n));
        };
        ref.ParseEnum = [](std::string_view text) -> std::optional<int64_t> {
            if (auto parsed = json::Node::ParseEnum<T>(text)) {
                return static_cast<int64_t>(static_cast<U>(*parsed));
            }
            return std::nullopt;
        };
        ref.EnumName = [](int64_t n) -> std::string {
            if constexpr (json::NamedEnum<T>) {
                return json::EnumToString(static_cast<T>(static_cast<U>(n)));
            } else {
                return std::to_string(n);
            }
        };
    } else if constexpr (std::is_same_v<T, glm::vec2>) {
        ref.Kind = FieldKind::Vector2;
    } else if constexpr (std::is_same_v<T, glm::vec3>) {
        ref.Kind = FieldKind::Vector3;
    } else if constexpr (std::is_same_v<T, glm::vec4>) {
        ref.Kind = FieldKind::Color;
    } else if constexpr (detail::IsRef<T>::value) {
        using Target = typename detail::IsRef<T>::Target;
        static_assert(std::is_base_of_v<Object, Target>, "references point at engine objects");
        constexpr bool inScene = std::is_same_v<Target, GameObject> || std::is_base_of_v<Component, Target>;
        ref.Kind = inScene ? FieldKind::Reference : FieldKind::Named;
        ref.WantsGameObject = std::is_same_v<Target, GameObject>;
        ref.Target = &typeid(Target);
        ref.GetObject = [](const void* v) -> Object* {
            return static_cast<const T*>(v)->getOrNull();
        };
        ref.SetObject = [](void* v, Object* object) {
            auto* slot = static_cast<T*>(v);
            if (object == nullptr) {
                slot->reset();
                return true;
            }
            auto* cast = dynamic_cast<Target*>(object);
            if (cast == nullptr) {
                return false;
            }
            *slot = T(cast);
            return true;
        };
        if constexpr (std::is_base_of_v<Component, Target>) {
            ref.Accepts = [](const Component& c) {
                return dynamic_cast<const Target*>(&c) != nullptr;
            };
        }
    } else if constexpr (detail::IsSharedPtr<T>::value) {
        using Target = typename detail::IsSharedPtr<T>::Target;
        ref.Kind = FieldKind::Asset;
        ref.AssetType = typeid(Target);
        ref.GetAsset = [](const void* v) -> std::shared_ptr<void> {
            return std::const_pointer_cast<std::remove_const_t<Target>>(*static_cast<const T*>(v));
        };
        ref.SetAsset = [](void* v, std::shared_ptr<void> asset) {
            *static_cast<T*>(v) = std::static_pointer_cast<Target>(std::move(asset));
        };
    } else if constexpr (detail::IsVector<T>::value) {
        return detail::DescribeList(value);
    } else if constexpr (HasFieldVisitor<T>) {
        ref.Kind = FieldKind::Record;
        ref.VisitRecord = [](void* v, FieldVisitor& visitor) {
            VisitFieldsOf(visitor, *static_cast<T*>(v));
        };
    } else if constexpr (detail::ListenerEvent<T> || detail::AddEvent<T>) {
        ref.Kind = FieldKind::Calls;
        ref.AddListener = [](void* v, std::function<void()> listener) {
            if constexpr (detail::ListenerEvent<T>) {
                static_cast<T*>(v)->AddListener(std::move(listener));
            } else {
                static_cast<T*>(v)->Add(std::move(listener));
            }
        };
    } else {
        static_assert(sizeof(T) == 0, "no field kind for this type");
    }
    return ref;
}

// Walks a component's or record's authored fields. One visitor function per type serves loading
// from a file, copying from a template and dumping for diagnostics:
//
//     void Truck::VisitFields(engine::scenefile::FieldVisitor& v) {
//         v.Field("_speed", _speed);
//         v.Field("_factory", _factory);             // engine::Ref<Factory>: a path in the file
//         v.Field("_group", _group);                 // engine::Ref<AudioMixerGroup>: a name
//         v.Field("Reward", Reward, {"Population"}); // also read from the older name
//         v.Property("volume", *this, &Truck::Volume, &Truck::SetVolume);
//     }
//
// An event with AddListener(std::function<void()>) (or Add) is a list of persistent calls: each
// names a target object (and component) and a method registered with the component's type.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    template <class T>
    void Field(std::string_view name, T& value, std::initializer_list<std::string_view> aliases = {}) {
        Visit(FieldInfo{name, std::span<const std::string_view>(aliases.begin(), aliases.size())},
              Describe(value));
    }

    // A value reached through a getter and a setter (no scene references or calls: those are
    // resolved after the visit; named objects and assets are fine).
    template <class C, class G, class S>
    void Property(std::string_view name, C& object, G getter, S setter,
                  std::initializer_list<std::string_view> aliases = {}) {
        using T = std::remove_cvref_t<decltype((object.*getter)())>;
        T value = (object.*getter)();
        FieldRef ref = Describe(value);
        if (ref.Kind == FieldKind::Reference || ref.Kind == FieldKind::Calls) {
            throw std::logic_error("a property cannot hold scene references or calls");
        }
        // The setter runs only when the visitor gave the field a value.
        if (Visit(FieldInfo{name, std::span<const std::string_view>(aliases.begin(), aliases.size())}, ref)) {
            (object.*setter)(value);
        }
    }

    // Whether this visitor changes the fields it visits (loading does; dumping does not).
    virtual bool Writes() const = 0;
    // Returns whether it set the field's value.
    virtual bool Visit(const FieldInfo& field, const FieldRef& value) = 0;
};

} // namespace engine::scenefile
