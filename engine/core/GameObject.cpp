#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {

namespace {
// A count rather than a flag, so suspensions can nest: with two open, ending one leaves 1 and
// waking stays off.
int wakeSuspensions = 0;
} // namespace

WakeSuspension::WakeSuspension() {
    ++wakeSuspensions;
}
WakeSuspension::~WakeSuspension() {
    --wakeSuspensions;
}
bool WakeSuspension::Active() {
    return wakeSuspensions > 0;
}

GameObject& GameObject::Create(std::string name) {
    return SceneManager::GetActiveScene().CreateGameObject(std::move(name));
}

GameObject& GameObject::Create(std::string name, Scene& scene) {
    return scene.CreateGameObject(std::move(name));
}

GameObject::GameObject(std::string name, Scene& scene) : _scene(&scene) {
    Object::SetName(std::move(name));
    auto transform = std::make_unique<Transform>();
    transform->_gameObject = this;
    transform->_woken = true;
    transform->_started = true;
    _transform = transform.get();
    _components.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    _activeSelf = active;
    detail::Lifecycle::RefreshActive(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component, Component::CloneFunction clone, uint8_t hooks) {
    Component& added = *component;
    added._gameObject = this;
    added._clone = clone;
    added._hooks = hooks;
    _components.push_back(std::move(component));
    _scene->Register(added);
    if (_activeInHierarchy && !WakeSuspension::Active()) {
        detail::Lifecycle::Wake(added);
    }
}

void GameObject::ThrowDuplicate(const std::type_info& type) {
    throw InvalidOperation(
        "The component '" + TypeName(type) +
        "' can't be added because the game object already contains one and allows only one.");
}

void GameObject::ThrowRemoved() const {
    throw InvalidOperation("The game object '" + Name() +
                           "' is being destroyed; nothing can be added to it.");
}

void GameObject::ThrowNotCopyable(const std::type_info& type) {
    throw InvalidOperation("The component '" + TypeName(type) +
                           "' can be neither copied nor default-constructed.");
}

namespace {

void CopyTree(const GameObject& original, GameObject& copy) {
    copy.SetActive(original.ActiveSelf());
    Transform& to = copy.transform();
    const Transform& from = original.transform();
    to.SetLocalPosition(from.LocalPosition());
    to.SetLocalRotation(from.LocalRotation());
    to.SetLocalScale(from.LocalScale());
    for (const auto& component : original.Components()) {
        // The copy already got its own transform from the constructor, so only the other
        // components are copied.
        if (component.get() != &from && !component->IsRemoved()) {
            detail::Lifecycle::AttachCopy(copy, *component);
        }
    }
    for (int i = 0; i < from.ChildCount(); ++i) {
        const GameObject& child = from.GetChild(i).gameObject();
        GameObject& childCopy = copy.GetScene().CreateGameObject(child.Name());
        childCopy.transform().SetParent(&to, false);
        CopyTree(child, childCopy);
    }
}

} // namespace

// Without a parent the copy takes the original's world pose; with one it keeps the local pose
// unless worldPositionStays is set. An unrotated, unscaled original at local x 2 under a parent at
// x 10 lands at 12 without a parent, but keeps local x 2 under a new one.
GameObject& GameObject::Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    if (parent && parent->gameObject().IsRemoved()) {
        parent->gameObject().ThrowRemoved();
    }
    Scene& scene = parent ? parent->gameObject().GetScene() : SceneManager::GetActiveScene();
    GameObject* copy = nullptr;
    {
        // No Awake may see a half-built tree, so waking waits until the children, the pose and
        // AfterCopy are done. The block ends the suspension before the check below.
        WakeSuspension suspension;
        copy = &scene.CreateGameObject(original.Name() + "(Clone)");
        CopyTree(original, *copy);
        Transform& transform = copy->transform();
        if (parent) {
            transform.SetParent(parent, false);
        }
        if (!parent || worldPositionStays) {
            transform.SetPositionAndRotation(original.transform().Position(),
                                             original.transform().Rotation());
        }
        if (AfterCopy) {
            AfterCopy(original, *copy);
        }
    }
    // Inside an outer suspension the copy is returned unwoken.
    if (!WakeSuspension::Active()) {
        WakeHierarchy(*copy);
    }
    return *copy;
}

void Destroy(Object& target) {
    if (auto* component = dynamic_cast<Component*>(&target)) {
        detail::Lifecycle::RequestDestroy(*component);
    } else if (auto* object = dynamic_cast<GameObject*>(&target)) {
        detail::Lifecycle::RequestDestroy(*object);
    } else {
        Log::Error(
            Log::Format("Destroy: '{0}' is not a scene object or component.", TypeName(typeid(target))));
    }
}

void WakeHierarchy(GameObject& root) {
    if (!root.ActiveInHierarchy()) {
        return;
    }
    // Awake can add components, which may move the vector's storage, so this goes by index and
    // rereads the size. It can also switch the object off, hence the repeated check.
    for (size_t i = 0; i < root.Components().size(); ++i) {
        Component& component = *root.Components()[i];
        if (!component.HasWoken() && root.ActiveInHierarchy()) {
            detail::Lifecycle::Wake(component);
        }
    }
    for (int i = 0; i < root.transform().ChildCount(); ++i) {
        WakeHierarchy(root.transform().GetChild(i).gameObject());
    }
}

namespace detail {

const std::vector<std::unique_ptr<GameObject>>& ActiveSceneObjects() {
    return SceneManager::GetActiveScene().Objects();
}

void Lifecycle::AttachCopy(GameObject& copy, const Component& original) {
    if (!original._clone) {
        throw InvalidOperation("The component '" + TypeName(typeid(original)) + "' has no copy function.");
    }
    if (GameObject::CopyComponent) {
        if (std::unique_ptr<Component> made = GameObject::CopyComponent(original)) {
            copy.Attach(std::move(made), original._clone, original._hooks);
            return;
        }
    }
    copy.Attach(original._clone(original), original._clone, original._hooks);
}

void Lifecycle::Wake(Component& component) {
    if (component._woken || component._removed || component._destroyRequested) {
        return;
    }
    // Set before Awake, so a nested wake during that call does nothing.
    component._woken = true;
    CallAwake(component);
    // Awake may have switched the object off or destroyed the component. If it was only switched
    // off, RefreshActive queues the start when the object comes back on.
    if (component.IsActiveAndEnabled()) {
        component._gameObject->_scene->QueueStart(component);
    }
}

// Recomputes activity down the tree and collects the objects that came on, without waking any, so
// the flags are settled before game code runs. A child whose own flag is false stays off under a
// parent that turns on: true && false is false. Objects that go off lose their routines here.
void Lifecycle::Refresh(GameObject& object, bool parentActive, std::vector<GameObject*>& turnedOn) {
    bool now = parentActive && object._activeSelf;
    if (now != object._activeInHierarchy) {
        object._activeInHierarchy = now;
        if (now) {
            turnedOn.push_back(&object);
        } else {
            for (const auto& component : object._components) {
                RoutineScheduler::StopAll(*component);
            }
        }
    }
    for (Transform* child : object._transform->_children) {
        Refresh(child->gameObject(), now, turnedOn);
    }
}

namespace {
// The objects each (nested) RefreshActive turned on, kept between calls so that switching objects
// on allocates nothing once the lists have grown. Wakes may switch objects on again from inside.
std::vector<std::unique_ptr<std::vector<GameObject*>>> turnedOnLists;
size_t turnedOnDepth = 0;
} // namespace

void Lifecycle::RefreshActive(GameObject& root) {
    const Transform* parent = root._transform->_parent;
    bool parentActive = parent == nullptr || parent->gameObject()._activeInHierarchy;
    if (turnedOnDepth == turnedOnLists.size()) {
        turnedOnLists.push_back(std::make_unique<std::vector<GameObject*>>());
    }
    std::vector<GameObject*>& turnedOn = *turnedOnLists[turnedOnDepth];
    turnedOn.clear();
    struct Nested {
        Nested() { ++turnedOnDepth; }
        ~Nested() { --turnedOnDepth; }
        Nested(const Nested&) = delete;
        Nested& operator=(const Nested&) = delete;
    } nested;
    Refresh(root, parentActive, turnedOn);
    bool wake = !WakeSuspension::Active();
    for (GameObject* object : turnedOn) {
        // Earlier wakes may have switched this one off again.
        for (size_t i = 0; i < object->_components.size() && object->_activeInHierarchy; ++i) {
            Component& component = *object->_components[i];
            if (!component._woken) {
                if (wake) {
                    Wake(component);
                }
            } else if (!component._started) {
                object->_scene->QueueStart(component);
            }
        }
    }
}

void Lifecycle::RequestDestroy(Component& component) {
    if (dynamic_cast<Transform*>(&component) != nullptr) {
        Log::Error("Destroying the transform component is not allowed; destroy the game object instead.");
        return;
    }
    if (component._destroyRequested || component._removed) {
        return;
    }
    // The flag takes effect at once, so IsActiveAndEnabled turns false while the component waits
    // in the scene's queue.
    component._destroyRequested = true;
    component._gameObject->_scene->QueueDestroy(component);
}

namespace {
// Flags everything below the object, so that descendants also count as destroyed right away.
void MarkDestroyed(GameObject& object) {
    for (const auto& component : object.Components()) {
        Lifecycle::MarkDestroyRequested(*component);
    }
    for (int i = 0; i < object.transform().ChildCount(); ++i) {
        GameObject& child = object.transform().GetChild(i).gameObject();
        Lifecycle::MarkDestroyRequested(child);
        MarkDestroyed(child);
    }
}
} // namespace

void Lifecycle::MarkDestroyRequested(Component& component) {
    component._destroyRequested = true;
}
void Lifecycle::MarkDestroyRequested(GameObject& object) {
    object._destroyRequested = true;
}

void Lifecycle::RequestDestroy(GameObject& object) {
    if (object._destroyRequested) {
        return;
    }
    object._destroyRequested = true;
    MarkDestroyed(object);
    // Only the top object is queued. Destroying a flagged descendant later returns early and adds
    // no second entry.
    object._scene->QueueDestroy(object);
}

} // namespace detail

} // namespace engine
