#pragma once

#include <string>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeName.h"

namespace engine {

// Base of scene components of which one instance is to exist; T is the derived component. The first
// to wake registers; a later one removes its own component at the end of the frame. The registration
// is never cleared: once its scene is gone, Instance() still hands out the destroyed component (using
// it throws DeadReferenceError) until the next scene's component wakes and registers. Each T has a
// registration of its own.
template <class T> class SingletonComponent : public Component {
public:
    static constexpr bool DisallowMultiple = true;

    static Ref<T> Instance() {
        if (_instance == Ref<T>()) {
            throw InvalidOperation("Pre-instantiation missing. An instance of " + ShortName() +
                                   " is required to exist in the scene.");
        }
        return _instance;
    }

protected:
    SingletonComponent() = default;
    SingletonComponent(const SingletonComponent& other) : Component(other) {}

    // Runs when the component wakes; an override calls this first.
    virtual void OnCreated() {
        T* self = static_cast<T*>(this);
        if (!_instance.alive()) {
            _instance = Ref<T>(self);
        } else if (_instance.getOrNull() != self) {
            Destroy(static_cast<Object&>(*this));
        }
    }

    static inline Ref<T> _instance;

private:
    void Awake() final { OnCreated(); }

    static std::string ShortName() {
        std::string name = TypeName(typeid(T));
        const auto colon = name.rfind("::");
        return colon == std::string::npos ? name : name.substr(colon + 2);
    }
};

} // namespace engine
