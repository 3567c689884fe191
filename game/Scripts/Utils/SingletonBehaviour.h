#pragma once

#include "engine/core/SingletonComponent.h"

// The game's base of scene components of which one instance is to exist (registration, removal of
// a second one and Instance() as engine::SingletonComponent describes). Its registrations are its
// own: no T shares one with the sound plugin's base.
template <class T> class SingletonBehaviour : public engine::SingletonComponent<T> {
protected:
    SingletonBehaviour() = default;
    SingletonBehaviour(const SingletonBehaviour& other) = default;
};
