#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

namespace detail {
// Shared between an object and every Ref to it; outlives the object.
struct Liveness {
    bool Alive = true;
};
} // namespace detail

// Base of everything a Ref can point at: scene objects, components and assets. An object is alive
// from construction until it is destroyed (for scene objects: removed at the end of the frame).
class Object {
public:
    Object();
    virtual ~Object();
    Object(Object&&) = delete;
    Object& operator=(const Object&) = delete;
    Object& operator=(Object&&) = delete;

    virtual const std::string& Name() const { return _name; }
    virtual void SetName(std::string name) { _name = std::move(name); }

    // Unique per process, never reused; 0 is never an id.
    uint64_t InstanceId() const { return _instanceId; }

    std::shared_ptr<const detail::Liveness> Liveness() const { return _liveness; }
    bool IsAlive() const { return _liveness->Alive; }

protected:
    // A copy is a new object: it gets its own liveness and id, and copies only the name.
    Object(const Object& other);

private:
    std::shared_ptr<detail::Liveness> _liveness;
    std::string _name;
    uint64_t _instanceId;

    static std::shared_ptr<detail::Liveness> NewLiveness();
};

} // namespace engine
