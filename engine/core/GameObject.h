#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Errors.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

namespace detail {
template <class T>
concept HasRequiredComponents = requires {
    typename T::RequiredComponents;
};
template <class T>
concept DisallowsMultiple = requires {
    { T::DisallowMultiple } -> std::convertible_to<bool>;
}
&&T::DisallowMultiple;
} // namespace detail

// A scene object: a name, an active flag, a Transform (its place in the hierarchy) and components.
// Its scene owns it; it owns its components. Create with GameObject::Create, copy with Instantiate,
// remove with engine::Destroy.
class GameObject final : public Object {
public:
    // A new active object at the world origin, in the active scene (or the given one).
    static GameObject& Create(std::string name = "New Game Object");
    static GameObject& Create(std::string name, Scene& scene);

    ~GameObject() override;

    Transform& transform() const { return *_transform; }
    Scene& GetScene() const { return *_scene; }

    bool ActiveSelf() const { return _activeSelf; }
    // Active itself and every parent is active.
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    // Switching on wakes the components that never woke (inside this call) and queues their start;
    // switching off ends the routines of every component that leaves the hierarchy's active part.
    void SetActive(bool active);
    bool IsDestroyRequested() const { return _destroyRequested; }
    // True only while it is being taken down at the end of the frame.
    bool IsRemoved() const { return _removed; }

    // Adds a component constructed from args. Its RequiredComponents are added first when missing;
    // a DisallowMultiple type that is already there throws InvalidOperation. On an active object the
    // component wakes before this returns (unless waking is suspended, see WakeSuspension).
    template <class T, class... Args> T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
        static_assert(!std::is_same_v<T, Transform>, "every GameObject already has its Transform");
        if (_removed) {
            ThrowRemoved();
        }
        if constexpr (detail::HasRequiredComponents<T>) {
            AddRequired(static_cast<typename T::RequiredComponents*>(nullptr));
        }
        if constexpr (detail::DisallowsMultiple<T>) {
            if (GetComponent<T>() != nullptr) {
                ThrowDuplicate(typeid(T));
            }
        }
        auto component = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
        T& result = *component;
        Attach(std::move(component), &CloneOf<T>, Component::HooksOf<T>());
        return result;
    }

    // The first component of type T (or derived from it), or nullptr.
    template <class T> T* GetComponent() const {
        for (const auto& component : _components) {
            if (!component->_removed) {
                if (auto* cast = dynamic_cast<T*>(component.get())) {
                    return cast;
                }
            }
        }
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& component : _components) {
            if (auto* cast = dynamic_cast<T*>(component.get()); cast && !component->_removed) {
                found.push_back(cast);
            }
        }
        return found;
    }
    // Searches this object, then its children depth first; inactive objects only when asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) {
            return nullptr;
        }
        if (T* own = GetComponent<T>()) {
            return own;
        }
        for (int i = 0; i < _transform->ChildCount(); ++i) {
            if (T* found = _transform->GetChild(i).gameObject().GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }
    // This object, then its parents.
    template <class T> T* GetComponentInParent() const {
        for (const Transform* at = _transform; at != nullptr; at = at->Parent()) {
            if (T* found = at->gameObject().GetComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }

    // Every component in order (the Transform first), including ones destroyed this frame.
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // Copying from a template: the clone is named "<name>(Clone)" and placed under parent (local
    // values kept, or world values with worldPositionStays; without a parent it is a root of the active
    // scene at the template's world position). Components are copied with their copy constructor (or
    // made default when they have none); the copy wakes when it is active, unless waking is suspended.
    static GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr,
                                   bool worldPositionStays = false);
    // Runs after a copy is complete and before it wakes (the scene-file layer remaps references).
    static inline std::function<void(const GameObject& original, GameObject& copy)> AfterCopy;
    // When set and it returns a component, that is the copy of `original` instead of its copy
    // constructor's (the scene-file layer makes registered types default and fills them in AfterCopy).
    static inline std::function<std::unique_ptr<Component>(const Component& original)> CopyComponent;

private:
    friend class Scene;
    friend class Transform;
    friend class detail::Lifecycle;

    GameObject(std::string name, Scene& scene);

    template <class T> static std::unique_ptr<Component> CloneOf(const Component& original) {
        if constexpr (std::is_copy_constructible_v<T>) {
            return std::unique_ptr<Component>(new T(static_cast<const T&>(original)));
        } else if constexpr (std::is_default_constructible_v<T>) {
            return std::unique_ptr<Component>(new T());
        } else {
            (void)original;
            ThrowNotCopyable(typeid(T));
        }
    }
    template <class... Ts> void AddRequired(Requires<Ts...>*) { (AddIfMissing<Ts>(), ...); }
    template <class T> void AddIfMissing() {
        if (GetComponent<T>() == nullptr) {
            AddComponent<T>();
        }
    }
    template <class T> void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy) {
            return;
        }
        for (const auto& component : _components) {
            if (auto* cast = dynamic_cast<T*>(component.get()); cast && !component->_removed) {
                found.push_back(cast);
            }
        }
        for (int i = 0; i < _transform->ChildCount(); ++i) {
            _transform->GetChild(i).gameObject().CollectInChildren(found, includeInactive);
        }
    }

    void Attach(std::unique_ptr<Component> component, Component::CloneFunction clone, uint8_t hooks);
    [[noreturn]] static void ThrowDuplicate(const std::type_info& type);
    [[noreturn]] static void ThrowNotCopyable(const std::type_info& type);
    [[noreturn]] void ThrowRemoved() const;

    Scene* _scene;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyRequested = false;
    bool _removed = false;
};

// Destroys an object (with its children and components) or a component at the end of the frame.
// Idempotent; destroying a dead or empty Ref does nothing. A Transform cannot be destroyed alone.
void Destroy(Object& target);
template <class T> void Destroy(const Ref<T>& target) {
    if (T* alive = target.getOrNull()) {
        Destroy(static_cast<Object&>(*alive));
    }
}
inline void Destroy(Object* target) {
    if (target != nullptr) {
        Destroy(*target);
    }
}

// Copies the template component's object and returns the copy's matching component.
template <class T>
T& Instantiate(const T& original, Transform* parent = nullptr, bool worldPositionStays = false) {
    if constexpr (std::is_same_v<T, GameObject>) {
        return GameObject::Instantiate(original, parent, worldPositionStays);
    } else {
        static_assert(std::is_base_of_v<Component, T>, "Instantiate copies objects or components");
        const GameObject& source = original.gameObject();
        size_t index = 0;
        while (source.Components()[index].get() != &original) {
            ++index;
        }
        GameObject& copy = GameObject::Instantiate(source, parent, worldPositionStays);
        return static_cast<T&>(*copy.Components()[index]);
    }
}

namespace detail {
// Objects of the active scene in creation order.
const std::vector<std::unique_ptr<GameObject>>& ActiveSceneObjects();
} // namespace detail

// Every component of type T on active objects of the active scene, in creation order.
template <class T> std::vector<T*> FindObjectsOfType() {
    std::vector<T*> found;
    for (const auto& object : detail::ActiveSceneObjects()) {
        if (!object->ActiveInHierarchy()) {
            continue;
        }
        for (const auto& component : object->Components()) {
            if (auto* cast = dynamic_cast<T*>(component.get()); cast && !component->IsRemoved()) {
                found.push_back(cast);
            }
        }
    }
    return found;
}
template <class T> T* FindObjectOfType() {
    for (const auto& object : detail::ActiveSceneObjects()) {
        if (!object->ActiveInHierarchy()) {
            continue;
        }
        for (const auto& component : object->Components()) {
            if (auto* cast = dynamic_cast<T*>(component.get()); cast && !component->IsRemoved()) {
                return cast;
            }
        }
    }
    return nullptr;
}

// While one exists, components and objects that become active do not wake. Scene opening and the
// container's factories use it to create and inject first; wake afterwards with Scene::WakeAll or
// WakeHierarchy.
class WakeSuspension {
public:
    WakeSuspension();
    ~WakeSuspension();
    WakeSuspension(const WakeSuspension&) = delete;
    WakeSuspension& operator=(const WakeSuspension&) = delete;
    static bool Active();
};

// Wakes every component of the object and its descendants that is active in the hierarchy and
// has not woken yet (objects first, in hierarchy order; components in order).
void WakeHierarchy(GameObject& root);

} // namespace engine
