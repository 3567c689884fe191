#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Lifecycle.h"
#include "engine/core/Routine.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex, int64_t handle)
    : _name(std::move(name)), _buildIndex(buildIndex), _handle(handle) {}

Scene::~Scene() {
    _loaded = false;
    _updating.clear();
    _lateUpdating.clear();
    _focusing.clear();
    _startQueue.clear();
    _startBatch.clear();
    // Children before parents is not needed: destructors never reach other objects.
    _objects.clear();
}

GameObject& Scene::CreateGameObject(std::string name) {
    // The object lives behind its own pointer, so the returned reference stays valid when the list
    // grows.
    _objects.push_back(std::unique_ptr<GameObject>(new GameObject(std::move(name), *this)));
    return *_objects.back();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& object : _objects) {
        if (object->transform().Parent() == nullptr) {
            roots.push_back(object.get());
        }
    }
    return roots;
}

size_t Scene::RootCount() const {
    return static_cast<size_t>(std::count_if(_objects.begin(), _objects.end(), [](const auto& object) {
        return object->transform().Parent() == nullptr;
    }));
}

void Scene::Register(Component& component) {
    if ((component._hooks & Component::UpdateHook) != 0) {
        _updating.push_back(&component);
    }
    if ((component._hooks & Component::LateUpdateHook) != 0) {
        _lateUpdating.push_back(&component);
    }
    if ((component._hooks & Component::FocusHook) != 0) {
        _focusing.push_back(&component);
    }
}

void Scene::QueueStart(Component& component) {
    // The queued flag keeps a component in the queue only once, and a torn-down scene accepts no
    // more starts.
    if (!component._started && !component._startQueued && !_tornDown) {
        component._startQueued = true;
        _startQueue.emplace_back(&component);
    }
}

void Scene::QueueDestroy(Component& component) {
    _pendingDestroy.push_back(&component);
}

void Scene::QueueDestroy(GameObject& object) {
    _pendingDestroyObjects.push_back(&object);
}

void Scene::WakeAll() {
    // Objects made while waking are woken by their own creation (waking is not suspended here).
    size_t count = _objects.size();
    for (size_t i = 0; i < count; ++i) {
        GameObject& object = *_objects[i];
        // Waking can add components to this object or deactivate it, so both the size and the
        // active state are read again on each step.
        for (size_t c = 0; c < object.Components().size() && object.ActiveInHierarchy(); ++c) {
            Component& component = *object.Components()[c];
            if (!component.HasWoken()) {
                detail::Lifecycle::Wake(component);
            }
        }
    }
}

void Scene::RunStarts() {
    if (_startQueue.empty()) {
        return;
    }
    // Starts can queue further starts (objects they create); those run next frame.
    _startBatch.swap(_startQueue);
    for (auto& entry : _startBatch) {
        // The queue holds weak Refs, so a component freed since it was queued comes back as null
        // and is skipped.
        Component* component = entry.getOrNull();
        if (component == nullptr) {
            continue;
        }
        // Cleared before the checks below, so a component passed over while inactive can be queued
        // again later.
        component->_startQueued = false;
        if (component->_started || !component->IsActiveAndEnabled()) {
            continue;
        }
        // Set before the call, so that QueueStart ignores this component while its own start code
        // runs.
        component->_started = true;
        detail::Lifecycle::CallStart(*component);
    }
    _startBatch.clear();
}

void Scene::RunUpdates() {
    size_t count = _updating.size();
    for (size_t i = 0; i < count; ++i) {
        Component* component = _updating[i];
        if (component != nullptr && component->_started && !component->_destroyRequested &&
            component->_gameObject->_activeInHierarchy) {
            detail::Lifecycle::CallUpdate(*component);
        }
    }
}

void Scene::RunLateUpdates() {
    size_t count = _lateUpdating.size();
    for (size_t i = 0; i < count; ++i) {
        Component* component = _lateUpdating[i];
        if (component != nullptr && component->_started && !component->_destroyRequested &&
            component->_gameObject->_activeInHierarchy) {
            detail::Lifecycle::CallLateUpdate(*component);
        }
    }
}

void Scene::SendFocus(bool hasFocus) {
    size_t count = _focusing.size();
    for (size_t i = 0; i < count; ++i) {
        Component* component = _focusing[i];
        if (component != nullptr && component->_woken && !component->_destroyRequested &&
            component->_gameObject->_activeInHierarchy) {
            detail::Lifecycle::CallFocus(*component, hasFocus);
        }
    }
}

namespace {
void CollectTree(GameObject& object, std::vector<GameObject*>& objects) {
    // Parents are listed before their children, and siblings in child order.
    objects.push_back(&object);
    for (int i = 0; i < object.transform().ChildCount(); ++i) {
        CollectTree(object.transform().GetChild(i).gameObject(), objects);
    }
}
} // namespace

namespace {
// Something on a dying object that is not on its way out (added or moved there by on-destroy code).
bool HasStragglers(const GameObject& object) {
    for (const auto& component : object.Components()) {
        if (!component->IsRemoved()) {
            return true;
        }
    }
    for (int i = 0; i < object.transform().ChildCount(); ++i) {
        if (!object.transform().GetChild(i).gameObject().IsRemoved()) {
            return true;
        }
    }
    return false;
}
} // namespace

void Scene::RemoveDestroyed() {
    std::vector<Component*> dyingComponents;
    std::vector<GameObject*> dyingObjects;
    while (true) {
        if (_pendingDestroy.empty() && _pendingDestroyObjects.empty()) {
            for (GameObject* object : dyingObjects) {
                if (HasStragglers(*object)) {
                    _pendingDestroyObjects.push_back(object);
                }
            }
            if (_pendingDestroyObjects.empty()) {
                break;
            }
        }
        std::vector<Component*> components;
        std::vector<GameObject*> roots;
        components.swap(_pendingDestroy);
        roots.swap(_pendingDestroyObjects);
        std::vector<GameObject*> objects;
        for (GameObject* root : roots) {
            CollectTree(*root, objects);
        }
        std::vector<Component*> ending;
        for (GameObject* object : objects) {
            if (!object->_removed) {
                object->_removed = true;
                object->_destroyRequested = true;
                dyingObjects.push_back(object);
            }
            for (const auto& component : object->_components) {
                if (!component->_removed) {
                    component->_destroyRequested = true;
                    ending.push_back(component.get());
                }
            }
        }
        ending.insert(ending.end(), components.begin(), components.end());
        for (Component* component : ending) {
            if (component->_removed) {
                continue;
            }
            component->_removed = true;
            dyingComponents.push_back(component);
            detail::Lifecycle::End(*component);
        }
    }
    if (dyingComponents.empty()) {
        return;
    }
    // Nothing below calls into game code: unlink, then free.
    for (std::vector<Component*>* list : {&_updating, &_lateUpdating, &_focusing}) {
        list->erase(std::remove_if(list->begin(), list->end(), [](Component* c) { return c->_removed; }),
                    list->end());
    }
    for (Component* component : dyingComponents) {
        GameObject& object = *component->_gameObject;
        if (!object._removed) {
            auto& list = object._components;
            list.erase(std::remove_if(list.begin(), list.end(),
                                      [component](const auto& c) { return c.get() == component; }),
                       list.end());
        }
    }
    for (GameObject* object : dyingObjects) {
        Transform* parent = object->_transform->_parent;
        if (parent != nullptr && !parent->gameObject()._removed) {
            parent->DetachChild(*object->_transform);
        }
    }
    _objects.erase(
        std::remove_if(_objects.begin(), _objects.end(), [](const auto& o) { return o->_removed; }),
        _objects.end());
}

void Scene::TearDown() {
    if (_tornDown) {
        return;
    }
    // Set before any game code runs, so starts queued from on-destroy are refused and a repeated
    // call returns early.
    _tornDown = true;
    WakeSuspension suspension;
    // Objects or components added from on-destroy are dropped with the scene, unwoken.
    size_t count = _objects.size();
    // Three full passes rather than one per object: every routine is stopped and every token
    // cancelled before the first on-destroy runs.
    for (size_t i = 0; i < count; ++i) {
        for (const auto& component : _objects[i]->_components) {
            detail::RoutineScheduler::StopAll(*component);
        }
    }
    for (size_t i = 0; i < count; ++i) {
        for (const auto& component : _objects[i]->_components) {
            detail::Lifecycle::CancelDestroyToken(*component);
        }
    }
    for (size_t i = 0; i < count; ++i) {
        GameObject& object = *_objects[i];
        // On-destroy code may add components to this object, so the size is read again on each
        // step.
        for (size_t c = 0; c < object._components.size(); ++c) {
            detail::Lifecycle::CallOnDestroy(*object._components[c]);
        }
    }
    // These queues hold raw pointers to objects that go with the scene, so requests made during
    // teardown are dropped.
    _pendingDestroy.clear();
    _pendingDestroyObjects.clear();
    _startQueue.clear();
}

} // namespace engine
