#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Cancellation.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
namespace detail {
class Lifecycle;
class RoutineScheduler;
struct RoutineState;
} // namespace detail

// Lists the companion components AddComponent adds first when they are missing:
//     using RequiredComponents = engine::Requires<Rigidbody, Collider>;
template <class... Ts> struct Requires {};

// A behaviour attached to a GameObject. Derive from it and override the hooks you need.
//
// Lifecycle (driven by the engine, never call the hooks yourself):
//   Awake      once, when the component first exists on an object active in the hierarchy
//              (synchronously: inside AddComponent, or inside the SetActive(true) that activates it;
//              when a scene opens, after every object of the scene was created and composed)
//   Start      once, in the frame after it woke (or was switched on), before its first Update
//   Update / LateUpdate   every frame while its object is active in the hierarchy (only a type
//              that overrides one is visited for it: the scene lists them when they are added)
//   OnDestroy  when it is removed at the end of the frame, only if it woke
// A component destroyed before it started gets no Start and no Update.
//
// Mark a type one-per-object with `static constexpr bool DisallowMultiple = true;`.
// A type that is not copy-constructible is copied by Instantiate as a default-constructed one.
class Component : public Object {
public:
    ~Component() override;

    // The object this component is attached to, and its transform.
    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;

    // The object's name.
    const std::string& Name() const override;
    void SetName(std::string name) override;

    bool HasWoken() const { return _woken; }
    bool HasStarted() const { return _started; }
    // True from the Destroy call on (the component still exists until the end of the frame).
    bool IsDestroyRequested() const { return _destroyRequested; }
    // True only while it is being taken down at the end of the frame.
    bool IsRemoved() const { return _removed; }
    // Its object is active in the hierarchy and the component was not destroyed.
    bool IsActiveAndEnabled() const;

    // Cancelled when the component is destroyed (before its OnDestroy) or its scene unloads.
    CancellationToken DestroyCancellationToken();

    // Routines: the first step runs before StartRoutine returns. They end when the component is
    // destroyed or its object is switched off. Starting one on an inactive object logs an error and
    // returns an empty handle.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

protected:
    Component() = default;
    // Copies are made by Instantiate: a new component, not yet attached, with the derived fields copied.
    Component(const Component& other) : Object(other) {}

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool hasFocus) { (void)hasFocus; }

private:
    friend class GameObject;
    friend class Scene;
    friend class detail::Lifecycle;
    friend class detail::RoutineScheduler;

    using CloneFunction = std::unique_ptr<Component> (*)(const Component&);

    // The frame hooks a type overrides, so a scene visits only the components that have them.
    enum Hook : uint8_t { UpdateHook = 1, LateUpdateHook = 2, FocusHook = 4 };
    // A hook named through T that is still Component's own is not overridden; one that T or a base
    // between declares is (also when it is private there, and so not visible here).
    template <class T> static constexpr uint8_t HooksOf() {
        uint8_t hooks = 0;
        if constexpr (!requires {
                          { &T::Update } -> std::same_as<void (Component::*)()>;
                      }) {
            hooks |= UpdateHook;
        }
        if constexpr (!requires {
                          { &T::LateUpdate } -> std::same_as<void (Component::*)()>;
                      }) {
            hooks |= LateUpdateHook;
        }
        if constexpr (!requires {
                          { &T::OnApplicationFocus } -> std::same_as<void (Component::*)(bool)>;
                      }) {
            hooks |= FocusHook;
        }
        return hooks;
    }

    GameObject* _gameObject = nullptr;
    CloneFunction _clone = nullptr;
    std::unique_ptr<CancellationTokenSource> _destroySource;
    std::vector<detail::RoutineState*> _routines;
    bool _woken = false;
    bool _started = false;
    bool _startQueued = false;
    bool _destroyRequested = false;
    bool _removed = false;
    bool _ended = false;
    uint8_t _hooks = 0;
};

} // namespace engine
