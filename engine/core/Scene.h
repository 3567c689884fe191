#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

// One open scene: it owns its objects (and through them their components). Made and dropped by
// SceneManager; every object belongs to exactly one scene.
class Scene {
public:
    Scene(std::string name, int buildIndex, int64_t handle);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    // Place in the build list; -1 for a scene made outside it.
    int BuildIndex() const { return _buildIndex; }
    // Unique per opened scene, never reused; tasks and systems key their scene work by it.
    int64_t Handle() const { return _handle; }
    bool IsLoaded() const { return _loaded; }

    GameObject& CreateGameObject(std::string name = "New Game Object");
    // Objects without a parent, in creation order.
    std::vector<GameObject*> GetRootGameObjects() const;
    // Every object in creation order (destroyed ones until the end of the frame).
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return _objects; }
    size_t RootCount() const;

    // Wakes every component on an active object that has not woken (scene opening's wake step).
    void WakeAll();

    // Frame steps, called by the frame loop.
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void SendFocus(bool hasFocus);
    // Removes what was destroyed during the frame (on-destroy runs first, for woken components).
    void RemoveDestroyed();
    // Ends everything: routines, destroy tokens, on-destroy of woken components. Objects remain
    // until the scene is dropped.
    void TearDown();

    bool HasPendingDestroy() const { return !_pendingDestroy.empty(); }
    // How many components get Update and LateUpdate calls (while their object is active).
    size_t UpdatingCount() const { return _updating.size(); }
    size_t LateUpdatingCount() const { return _lateUpdating.size(); }

private:
    friend class GameObject;
    friend class Transform;
    friend class detail::Lifecycle;

    void Register(Component& component);
    void QueueStart(Component& component);
    void QueueDestroy(Component& component);
    void QueueDestroy(GameObject& object);

    std::string _name;
    int _buildIndex;
    int64_t _handle;
    bool _loaded = true;
    bool _tornDown = false;
    std::vector<std::unique_ptr<GameObject>> _objects;
    // Components that override Update, LateUpdate or OnApplicationFocus, each in the order they
    // were added.
    std::vector<Component*> _updating;
    std::vector<Component*> _lateUpdating;
    std::vector<Component*> _focusing;
    std::vector<Ref<Component>> _startQueue;
    std::vector<Ref<Component>> _startBatch;
    std::vector<Component*> _pendingDestroy;
    std::vector<GameObject*> _pendingDestroyObjects;
};

} // namespace engine
