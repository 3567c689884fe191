/*
 * Connects a component to its game object, its routines and its destroy token, and takes these
 * down in a fixed order when it ends. The token source is made on first request, so components
 * that never ask have none to cancel. The _ended flag links the two halves: once set, new routines
 * are refused and a newly made token is already cancelled.
 */
#include "engine/core/Component.h"

#include "engine/core/FrameSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

Component::~Component() {
    detail::RoutineScheduler::StopAll(*this);
}

Transform& Component::transform() const {
    return _gameObject->transform();
}

const std::string& Component::Name() const {
    return _gameObject ? _gameObject->Name() : Object::Name();
}

void Component::SetName(std::string name) {
    if (_gameObject) {
        _gameObject->SetName(std::move(name));
    } else {
        Object::SetName(std::move(name));
    }
}

bool Component::IsActiveAndEnabled() const {
    return _gameObject && _gameObject->ActiveInHierarchy() && !_destroyRequested;
}

CancellationToken Component::DestroyCancellationToken() {
    if (!_destroySource) {
        _destroySource = std::make_unique<CancellationTokenSource>();
        // A first request made as late as OnDestroy still gets a cancelled token.
        if (_ended) {
            _destroySource->Cancel();
        }
    }
    return _destroySource->Token();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!IsActiveAndEnabled() || _ended) {
        Log::Error(Log::Format(
            "Routine couldn't be started because the game object '{0}' is inactive or destroyed.", Name()));
        return {};
    }
    return detail::RoutineScheduler::Start(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    auto state = handle._state.lock();
    // A handle whose routine is gone, or that belongs to another component, is ignored.
    if (state && state->Owner == this) {
        detail::RoutineScheduler::Stop(state);
    }
}

void Component::StopAllRoutines() {
    detail::RoutineScheduler::StopAll(*this);
}

namespace detail {

void Lifecycle::CancelDestroyToken(Component& component) {
    // Set before the callbacks run, so none of them can start a routine here.
    component._ended = true;
    // Without a source nobody holds a token, so the frame systems have nothing to end.
    if (component._destroySource) {
        component._destroySource->Cancel();
        CancellationToken token = component._destroySource->Token();
        // Copy: a system may unregister itself meanwhile.
        auto systems = FrameSystems::All();
        for (FrameSystem* system : systems) {
            Guard([&] { system->OnDestroyTokenCanceled(token); });
        }
    }
}

void Lifecycle::CallOnDestroy(Component& component) {
    if (component._woken) {
        Guard([&] { component.OnDestroy(); });
    }
}

// Routines stop first, then the token is cancelled, so OnDestroy runs with both already over.
void Lifecycle::End(Component& component) {
    component._ended = true;
    RoutineScheduler::StopAll(component);
    CancelDestroyToken(component);
    CallOnDestroy(component);
}

} // namespace detail

} // namespace engine
