#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Cancellation.h"

namespace engine {

// A piece of the platform (input, pointer events, async tasks, tweens, drawing) that the frame
// loop calls at its fixed places each frame. Systems are called in registration order.
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void OnInput() {}
    virtual void OnPointerEvents() {}
    virtual void OnAsyncPass() {}
    virtual void OnTweens() {}
    virtual void OnDraw() {}
    // Before the scene with this handle is torn down: cancel what it owns.
    virtual void OnSceneUnloading(int64_t sceneHandle) { (void)sceneHandle; }
    // A component's destroy token was just cancelled; the component is freed before the next
    // frame, so work waiting on that token must end now, while the component is still there.
    virtual void OnDestroyTokenCanceled(const CancellationToken& token) { (void)token; }
};

class FrameSystems {
public:
    static void Register(FrameSystem* system);
    static void Unregister(FrameSystem* system);
    static const std::vector<FrameSystem*>& All() { return _systems; }

    // The scene that owns work started now (the open scene); 0 when none is open.
    static int64_t CurrentSceneHandle() { return _currentSceneHandle; }
    static void SetCurrentSceneHandle(int64_t handle) { _currentSceneHandle = handle; }

private:
    static inline std::vector<FrameSystem*> _systems;
    static inline int64_t _currentSceneHandle = 0;
};

} // namespace engine
