#pragma once

#include "engine/core/SingletonComponent.h"

namespace Quietwell {

// The sound plugin's base of scene components of which one instance is to exist (registration,
// removal of a second one and Instance() as engine::SingletonComponent describes).
template <class T> class SingletonBehaviour : public engine::SingletonComponent<T> {
protected:
    SingletonBehaviour() = default;
    SingletonBehaviour(const SingletonBehaviour& other) = default;
};

} // namespace Quietwell
