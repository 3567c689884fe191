/*
 * Keeps one active scene and replaces it through a queue of load requests. The load calls only
 * check the build list and append an AsyncOperation; ApplyPendingLoad later takes the front one
 * and Open does the switch. Open unloads the old scene, builds and composes the new one with
 * waking suspended, then wakes it and runs the Initialize hook. The current scene handle in
 * FrameSystems is updated at each step of the switch.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/FrameSystem.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Progress of a load that waits for activation.
constexpr float LoadedProgress = 0.9f;
} // namespace

void SceneManager::SetBuildList(std::vector<std::string> names) {
    _buildList = std::move(names);
}

void SceneManager::RegisterBuilder(const std::string& name, SceneBuilder builder) {
    _builders[name] = std::move(builder);
}

// If a name is listed twice the first place wins; -1 means it is not listed.
int SceneManager::IndexOf(const std::string& name) {
    for (size_t i = 0; i < _buildList.size(); ++i) {
        if (_buildList[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::shared_ptr<AsyncOperation> SceneManager::Request(int buildIndex, bool async) {
    auto operation = std::make_shared<AsyncOperation>();
    // The index must already be checked against the build list, as the four load functions do.
    operation->_sceneName = _buildList[static_cast<size_t>(buildIndex)];
    operation->_buildIndex = buildIndex;
    operation->_async = async;
    _queue.push_back(operation);
    return operation;
}

void SceneManager::LoadScene(const std::string& name) {
    int index = IndexOf(name);
    if (index < 0) {
        Log::Error(Log::Format("Scene '{0}' couldn't be loaded because it is not in the build list.", name));
        return;
    }
    // The current scene stays active until ApplyPendingLoad reaches this request, so code after
    // the call still runs in the old scene.
    Request(index, false);
}

void SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= SceneCountInBuildSettings()) {
        Log::Error(
            Log::Format("Scene with build index {0} couldn't be loaded: the build list has {1} scenes.",
                        buildIndex, SceneCountInBuildSettings()));
        return;
    }
    Request(buildIndex, false);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    int index = IndexOf(name);
    if (index < 0) {
        Log::Error(Log::Format("Scene '{0}' couldn't be loaded because it is not in the build list.", name));
        // Callers must be ready for null, because a refused request is never queued.
        return nullptr;
    }
    return Request(index, true);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= SceneCountInBuildSettings()) {
        Log::Error(
            Log::Format("Scene with build index {0} couldn't be loaded: the build list has {1} scenes.",
                        buildIndex, SceneCountInBuildSettings()));
        return nullptr;
    }
    return Request(buildIndex, true);
}

Scene& SceneManager::GetActiveScene() {
    if (!_active) {
        // Asking for the active scene when there is none makes an empty one, with build index -1
        // and a fresh handle.
        _active = std::make_unique<Scene>("Untitled", -1, ++_lastHandle);
        FrameSystems::SetCurrentSceneHandle(_active->Handle());
    }
    return *_active;
}

void SceneManager::ApplyPendingLoad() {
    if (_queue.empty()) {
        return;
    }
    // Only the front request is looked at, so at most one scene opens per call. An async load held
    // back by allowSceneActivation also holds up everything queued behind it, including plain
    // loads.
    auto operation = _queue.front();
    if (operation->_async && operation->_progress < LoadedProgress) {
        // Loading takes this frame; activation comes at the earliest at the end of the next one.
        operation->_progress = LoadedProgress;
        return;
    }
    if (operation->_async && !operation->allowSceneActivation) {
        return;
    }
    // Removed before opening, so a load requested by a builder or hook waits in the queue for a
    // later call. The local shared pointer keeps the operation alive meanwhile.
    _queue.pop_front();
    Open(*operation);
    operation->_progress = 1.0f;
    operation->_done = true;
    // Invoked last, so listeners find the new scene active and the operation marked done.
    operation->Completed.Invoke(*operation);
}

void SceneManager::Open(AsyncOperation& operation) {
    // The new scene's handle is known before the old scene unloads, so what follows the switch
    // (the load's awaiter) can move to it.
    operation._sceneHandle = ++_lastHandle;
    // Publishes the operation in _applying for the whole switch, starting before the unload; the
    // destructor clears it however Open is left.
    struct Applying {
        explicit Applying(const AsyncOperation& operation) { _applying = &operation; }
        ~Applying() { _applying = nullptr; }
        Applying(const Applying&) = delete;
        Applying& operator=(const Applying&) = delete;
    } applying(operation);
    UnloadActiveScene();
    const int buildIndex = operation._buildIndex;
    const std::string& name = _buildList[static_cast<size_t>(buildIndex)];
    _active = std::make_unique<Scene>(name, buildIndex, operation._sceneHandle);
    Scene& scene = *_active;
    FrameSystems::SetCurrentSceneHandle(scene.Handle());
    {
        // Nothing should wake in a half-built scene. The suspension ends with this block, and must
        // do so before WakeAll.
        WakeSuspension suspension;
        auto builder = _builders.find(name);
        if (builder != _builders.end()) {
            detail::Lifecycle::Guard([&] { builder->second(scene); });
        } else {
            Log::Warning(Log::Format("Scene '{0}' has no builder; it opens empty.", name));
        }
        if (_hooks.Compose) {
            detail::Lifecycle::Guard([&] { _hooks.Compose(scene); });
        }
    }
    scene.WakeAll();
    if (_hooks.Initialize) {
        detail::Lifecycle::Guard([&] { _hooks.Initialize(scene); });
    }
}

void SceneManager::UnloadActiveScene() {
    if (!_active) {
        return;
    }
    Scene& scene = *_active;
    int64_t handle = scene.Handle();
    // Copy: a system may unregister itself while it cancels.
    auto systems = FrameSystems::All();
    // Systems hear of the unload while the scene still exists and its handle is still the current
    // one.
    for (FrameSystem* system : systems) {
        detail::Lifecycle::Guard([&] { system->OnSceneUnloading(handle); });
    }
    scene.TearDown();
    if (_hooks.Dispose) {
        detail::Lifecycle::Guard([&] { _hooks.Dispose(scene); });
    }
    // Freed only after the Dispose hook, which still receives the scene with its objects. The
    // current handle then stays 0 until another scene is made.
    _active.reset();
    FrameSystems::SetCurrentSceneHandle(0);
}

void SceneManager::Reset() {
    // Must come before the hooks are cleared, since unloading still calls Dispose.
    UnloadActiveScene();
    _queue.clear();
    _buildList.clear();
    _builders.clear();
    _hooks = SceneHooks{};
}

} // namespace engine
