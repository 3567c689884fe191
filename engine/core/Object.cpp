/*
 * Gives each object, copies included, its own liveness flag and id.
 */
#include "engine/core/Object.h"

namespace engine {

namespace {
// Incremented before use: the first object gets 1.
uint64_t lastInstanceId = 0;
} // namespace

std::shared_ptr<detail::Liveness> Object::NewLiveness() {
    return std::make_shared<detail::Liveness>();
}

Object::Object() : _liveness(NewLiveness()), _instanceId(++lastInstanceId) {}

Object::Object(const Object& other)
    : _liveness(NewLiveness()), _name(other._name), _instanceId(++lastInstanceId) {}

Object::~Object() {
    _liveness->Alive = false;
}

} // namespace engine
