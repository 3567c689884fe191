#pragma once

#include <string>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// The game's base of scene components of which one instance is to exist. The first to wake
// registers; a later one removes its own component at the end of the frame. The registration is
// never cleared: once its scene is gone, Instance() still hands out the destroyed component (using it
// throws engine::DeadReferenceError) until the next scene's component wakes and registers.
template <class T> class SingletonBehaviour : public engine::Component {
public:
    static constexpr bool DisallowMultiple = true;

    static engine::Ref<T> Instance() {
        if (_instance == engine::Ref<T>()) {
            throw engine::InvalidOperation("Pre-instantiation missing. An instance of " + ShortName() +
                                           " is required to exist in the scene.");
        }
        return _instance;
    }

protected:
    SingletonBehaviour() = default;
    SingletonBehaviour(const SingletonBehaviour& other) : engine::Component(other) {}

    // Runs when the component wakes; an override calls this first.
    virtual void OnCreated() {
        T* self = static_cast<T*>(this);
        if (!_instance.alive()) {
            _instance = engine::Ref<T>(self);
        } else if (_instance.getOrNull() != self) {
            engine::Destroy(static_cast<engine::Object&>(*this));
        }
    }

    static inline engine::Ref<T> _instance;

private:
    void Awake() final { OnCreated(); }

    static std::string ShortName() {
        std::string name = engine::TypeName(typeid(T));
        const auto colon = name.rfind("::");
        return colon == std::string::npos ? name : name.substr(colon + 2);
    }
};
