#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace engine {

// An asynchronous scene load. progress() runs from 0 to 0.9 while loading and stays at 0.9 until
// the scene is activated; then it is 1, isDone() is true and Completed is raised.
class AsyncOperation {
public:
    float progress() const { return _progress; }
    bool isDone() const { return _done; }
    // When false, the loaded scene waits at 0.9 until this is set to true.
    bool allowSceneActivation = true;
    Event<AsyncOperation&> Completed;

    const std::string& SceneName() const { return _sceneName; }
    // The handle of the scene this load opens: 0 until its switch begins (when the scene it
    // replaces starts unloading), then the new scene's, which is never reused.
    int64_t SceneHandle() const { return _sceneHandle; }

private:
    friend class SceneManager;
    std::string _sceneName;
    int64_t _sceneHandle = 0;
    int _buildIndex = -1;
    bool _async = true;
    float _progress = 0.0f;
    bool _done = false;
};

// Fills a newly created scene with its objects and components (nothing wakes while it runs).
using SceneBuilder = std::function<void(Scene&)>;

// Steps of opening and closing a scene that other layers provide (the container sets them).
struct SceneHooks {
    // After every object and component exists, before anything wakes: installers and injection.
    std::function<void(Scene&)> Compose;
    // After the active components woke, before any starts: initialisable objects.
    std::function<void(Scene&)> Initialize;
    // While unloading, after the components' on-destroy: disposables.
    std::function<void(Scene&)> Dispose;
};

// The build list and scene loading in single mode: a loaded scene replaces the open one.
// Loads are applied at the end of the frame (never inside the call that asks for them).
class SceneManager {
public:
    static void SetBuildList(std::vector<std::string> names);
    static const std::vector<std::string>& BuildList() { return _buildList; }
    static int SceneCountInBuildSettings() { return static_cast<int>(_buildList.size()); }
    // The builder used when the named scene opens; a scene without one opens empty.
    static void RegisterBuilder(const std::string& name, SceneBuilder builder);
    static SceneHooks& Hooks() { return _hooks; }

    // Asks for the scene to replace the open one at the end of this frame. An unknown name or index
    // logs an error and changes nothing.
    static void LoadScene(const std::string& name);
    static void LoadScene(int buildIndex);
    // Starts loading; nullptr (with an error logged) for an unknown scene.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

    // The open scene. When none is open, an empty one (build index -1) is opened for it.
    static Scene& GetActiveScene();
    static bool HasActiveScene() { return _active != nullptr; }

    // End-of-frame step: advances the pending load, and applies it when due.
    static void ApplyPendingLoad();
    static bool HasPendingLoad() { return !_queue.empty(); }
    // The load whose scene switch is running now (from the unloading of the scene it replaces to
    // the end of opening its own), else nullptr. The awaiter of a load asks it to follow the switch
    // (engine/async/SceneLoad.h).
    static const AsyncOperation* LoadBeingApplied() { return _applying; }

    // Closes the open scene: systems' OnSceneUnloading, routines stopped, destroy tokens
    // cancelled, on-destroy of woken components, the Dispose hook, then everything is dropped.
    // For tests and shutdown only: game code inside a frame asks with LoadScene instead.
    static void UnloadActiveScene();
    // Unloads and forgets the build list, builders, hooks and pending loads (tests).
    static void Reset();

private:
    static std::shared_ptr<AsyncOperation> Request(int buildIndex, bool async);
    static int IndexOf(const std::string& name);
    static void Open(AsyncOperation& operation);

    static inline std::vector<std::string> _buildList;
    static inline std::map<std::string, SceneBuilder> _builders;
    static inline SceneHooks _hooks;
    static inline std::unique_ptr<Scene> _active;
    static inline std::deque<std::shared_ptr<AsyncOperation>> _queue;
    static inline int64_t _lastHandle = 0;
    static inline const AsyncOperation* _applying = nullptr;
};

} // namespace engine
