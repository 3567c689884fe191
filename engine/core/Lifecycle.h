#pragma once

// Internal to engine/core: the steps of the component lifecycle shared by objects, transforms and scenes.

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine::detail {

class Lifecycle {
public:
    static void Wake(Component& component);
    // Recomputes active-in-hierarchy below (and at) root after its own flag or its parent changed:
    // objects that turned off lose their routines; objects that turned on wake and queue starts.
    static void RefreshActive(GameObject& root);
    static void RequestDestroy(Component& component);
    static void RequestDestroy(GameObject& object);
    // Ends a component before removal: routines stopped, destroy token cancelled, on-destroy if woke.
    static void End(Component& component);
    static void CancelDestroyToken(Component& component);
    static void CallOnDestroy(Component& component);
    static void AttachCopy(GameObject& copy, const Component& original);
    static void MarkDestroyRequested(Component& component);
    static void MarkDestroyRequested(GameObject& object);

    // Runs a hook; an exception is logged, as the engine does for every script callback.
    template <class F> static void Guard(F&& call) {
        try {
            call();
        } catch (const std::exception& error) {
            Log::Exception(error);
        } catch (...) {
            Log::Error("A component callback threw a non-standard exception.");
        }
    }

    static void CallAwake(Component& c) {
        Guard([&] { c.Awake(); });
    }
    static void CallStart(Component& c) {
        Guard([&] { c.Start(); });
    }
    static void CallUpdate(Component& c) {
        Guard([&] { c.Update(); });
    }
    static void CallLateUpdate(Component& c) {
        Guard([&] { c.LateUpdate(); });
    }
    static void CallFocus(Component& c, bool focus) {
        Guard([&] { c.OnApplicationFocus(focus); });
    }

private:
    static void Refresh(GameObject& object, bool parentActive, std::vector<GameObject*>& turnedOn);
};

} // namespace engine::detail
