#pragma once

#include <concepts>
#include <cstddef>
#include <memory>
#include <typeinfo>
#include <utility>

#include "engine/core/Errors.h"
#include "engine/core/Object.h"

namespace engine {

namespace detail {
[[noreturn]] void ThrowDeadReference(const std::type_info& type, bool wasSet);
} // namespace detail

// A weak handle to an Object (scene object, component or asset). It never keeps its target
// alive: alive() tells whether the target still exists, and using a dead one throws
// DeadReferenceError instead of touching freed memory. An empty Ref counts as dead.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _target(target), _liveness(target ? LivenessOf(target) : nullptr) {}
    Ref(T& target) : Ref(&target) {}
    template <class U>
    requires std::convertible_to<U*, T*> Ref(const Ref<U>& other)
        : _target(other._target), _liveness(other._liveness) {}

    bool alive() const { return _target != nullptr && _liveness && _liveness->Alive; }
    explicit operator bool() const { return alive(); }

    T* get() const {
        if (!alive()) {
            detail::ThrowDeadReference(typeid(T), _liveness != nullptr);
        }
        return _target;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }

    // The target, or nullptr when it is dead (for "a destroyed X counts as missing").
    T* getOrNull() const { return alive() ? _target : nullptr; }

    void reset() {
        _target = nullptr;
        _liveness.reset();
    }

    // Same target; two dead Refs that once pointed at the same object stay equal.
    template <class U> bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(AsObject()) == static_cast<const void*>(other.AsObject()) &&
               _liveness == other._liveness;
    }
    bool operator==(std::nullptr_t) const { return !alive(); }

    // This Ref cast to a derived type; empty when dead or when the target is not a U.
    template <class U> Ref<U> As() const {
        Ref<U> result;
        if (alive()) {
            if (U* cast = dynamic_cast<U*>(_target)) {
                result._target = cast;
                result._liveness = _liveness;
            }
        }
        return result;
    }

private:
    template <class U> friend class Ref;

    static std::shared_ptr<const detail::Liveness> LivenessOf(T* target) {
        return static_cast<const Object*>(target)->Liveness();
    }
    const Object* AsObject() const { return _target; }

    T* _target = nullptr;
    std::shared_ptr<const detail::Liveness> _liveness;
};

} // namespace engine
