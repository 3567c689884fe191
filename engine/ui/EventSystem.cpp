/*
 * Turns one pointer per frame into enter, exit, down, up and click calls on objects.
 * OnPointerEvents has CanvasLayout provide a list, picks the touch or the mouse and passes it to
 * Process, which raycasts, compares the hit with the PointerState kept from earlier frames and
 * calls the handlers through Execute. Objects remembered between frames are held in Ref and read
 * with getOrNull, as they may be gone by then. RaycastLaidOut needs a layout made beforehand,
 * which both of its callers' paths ensure.
 */
#include "engine/ui/EventSystem.h"

#include <exception>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshShape.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

namespace {

// Disabled handlers do not count, so the upward search in FindHandler passes over an object that
// has only those.
template <class H> bool HasHandler(const GameObject& object) {
    for (const auto& component : object.Components()) {
        if (dynamic_cast<H*>(component.get()) != nullptr && component->IsActiveAndEnabled()) {
            return true;
        }
    }
    return false;
}

// The nearest object from `object` upward with an active handler of kind H.
template <class H> GameObject* FindHandler(GameObject* object) {
    for (Transform* at = object != nullptr ? &object->transform() : nullptr; at != nullptr;
         at = at->Parent()) {
        if (HasHandler<H>(at->gameObject())) {
            return &at->gameObject();
        }
    }
    return nullptr;
}

// Runs every active handler of kind H on the object. Handlers are gathered first, so one that
// adds components does not disturb the walk.
template <class H, class Call> void Execute(GameObject* object, Call call) {
    // Null is accepted so that callers can pass a failed search or an emptied Ref straight in.
    if (object == nullptr || !object->ActiveInHierarchy()) {
        return;
    }
    H* handlers[16]; // more handlers of one kind on one object than this is not a real case
    size_t count = 0;
    for (const auto& component : object->Components()) {
        if (auto* handler = dynamic_cast<H*>(component.get()); handler && component->IsActiveAndEnabled()) {
            if (count < std::size(handlers)) {
                handlers[count++] = handler;
            }
        }
    }
    for (size_t i = 0; i < count; ++i) {
        try {
            call(*handlers[i]);
        } catch (const std::exception& error) {
            Log::Exception(error);
        }
    }
}

// An object counts as its own ancestor; a null `of` gives false.
bool IsAncestorOrSelf(const Transform* ancestor, const Transform* of) {
    for (const Transform* at = of; at != nullptr; at = at->Parent()) {
        if (at == ancestor) {
            return true;
        }
    }
    return false;
}

} // namespace

// Built on the first call, and it is that call which registers the system with the frame loop.
EventSystem& EventSystem::Instance() {
    static EventSystem instance;
    return instance;
}

EventSystem::EventSystem() {
    // Input goes first, so it is in the frame loop before the system that reads it.
    Input::EnsureRegistered();
    FrameSystems::Register(this);
}

// Drops the pointers silently: no up or exit is sent for a press in progress.
void EventSystem::Reset() {
    _pointers.clear();
    CanvasLayout::Clear();
    _overUi = false;
}

void EventSystem::OnSceneUnloading(int64_t) {
    // The handle is ignored: any scene going away clears everything, since the layout's arrays
    // hold raw pointers to objects.
    Reset();
}

// Finds the pointer's state or adds a fresh one. The reference points into _pointers, so adding or
// erasing an entry invalidates it.
EventSystem::PointerState& EventSystem::StateFor(int32_t id) {
    for (PointerState& state : _pointers) {
        if (state.Id == id) {
            return state;
        }
    }
    PointerState state;
    state.Id = id;
    _pointers.push_back(state);
    return _pointers.back();
}

RaycastResult EventSystem::Raycast(Vector2 screenPoint) const {
    // Replaces the shared element list and drops its drawn mark, so a pointer step that follows
    // without a new BuildForDrawing lays out again.
    CanvasLayout::Build();
    return RaycastLaidOut(screenPoint);
}

RaycastResult EventSystem::RaycastLaidOut(Vector2 screenPoint) const {
    RaycastResult result;
    result.ScreenPosition = screenPoint;
    if (const UiElement* element = CanvasLayout::HitTest(screenPoint)) {
        result.Object = &element->Target->gameObject();
        result.IsUi = true;
        // A UI hit leaves Distance and WorldPosition at their defaults.
        return result;
    }
    Camera* camera = Camera::Main();
    if (camera == nullptr) {
        return result;
    }
    Ray ray = camera->ScreenPointToRay(screenPoint);
    float nearest = std::numeric_limits<float>::max();
    for (MeshShape* shape : MeshShape::All()) {
        if (!shape->Pickable() || !shape->IsActiveAndEnabled()) {
            continue;
        }
        float distance = 0.0f;
        // The strict comparison keeps the first shape in the list when two are equally near.
        if (shape->WorldBounds().IntersectRay(ray, distance) && distance < nearest) {
            nearest = distance;
            result.Object = &shape->gameObject();
            result.Distance = distance;
            result.WorldPosition = ray.GetPoint(distance);
        }
    }
    return result;
}

void EventSystem::OnPointerEvents() {
    if (Input::TouchCount() == 0 && !Input::MousePresent()) {
        return; // no pointer: nothing to lay out or deliver (headless runs)
    }
    // The returned list is not needed here: HitTest reads the same one.
    CanvasLayout::ForPointerStep();
    if (Input::TouchCount() > 0) {
        const Touch& touch = Input::GetTouch(0);
        // Fingers that land together (the desktop's pinch and swipe) are a gesture, not a press.
        bool pressed = touch.Phase == TouchPhase::Began && Input::TouchCount() == 1;
        bool released = touch.Phase == TouchPhase::Ended || touch.Phase == TouchPhase::Canceled;
        // A canceled touch also counts as released, so its press ends; the last argument only
        // withholds the click.
        Process(StateFor(touch.FingerId), touch.Position, pressed, released, true,
                touch.Phase == TouchPhase::Canceled);
    } else if (Input::MousePresent()) {
        Vector3 mouse = Input::MousePosition();
        // The mouse has the fixed id -1, which the cleanup below uses to keep its state for
        // hovering and Delta.
        Process(StateFor(-1), Vector2(mouse.x, mouse.y), Input::GetMouseButtonDown(0),
                Input::GetMouseButtonUp(0), false, false);
    }
    // A touch pointer lives from its press to its release.
    for (size_t i = 0; i < _pointers.size();) {
        // Also removes the state StateFor has just made for a touch that never became a press.
        if (_pointers[i].Id != -1 && !_pointers[i].Pressed) {
            _pointers.erase(_pointers.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

// Called anew before each delivery because the state changes in between: during exits PointerEnter
// is still the old object, during enters the new one.
void EventSystem::Fill(PointerEventData& data, const PointerState& state) const {
    data.PointerId = state.Id;
    data.PressPosition = state.PressPosition;
    data.PointerPress = state.Press.getOrNull();
    data.RawPointerPress = state.RawPress.getOrNull();
    data.PointerEnter = state.Enter.getOrNull();
    data.PointerPressRaycast = state.PressRaycast;
    data.EligibleForClick = state.Eligible;
}

// Moving from A to B under a shared panel exits A and enters B, while the panel gets neither.
// Moving from a child onto its own parent only exits the child. A null target exits the whole
// chain up to the root.
void EventSystem::EnterExit(PointerState& state, PointerEventData& data, GameObject* target) {
    GameObject* old = state.Enter.getOrNull();
    if (old == target) {
        return;
    }
    // Exit from the old object up to (not including) the first ancestor shared with the new one.
    const Transform* newTransform = target != nullptr ? &target->transform() : nullptr;
    for (Transform* at = old != nullptr ? &old->transform() : nullptr; at != nullptr; at = at->Parent()) {
        if (newTransform != nullptr && IsAncestorOrSelf(at, newTransform)) {
            break;
        }
        Fill(data, state);
        Execute<IPointerExitHandler>(&at->gameObject(),
                                     [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    }
    // Switched between the two loops so that enter handlers already see the new object.
    state.Enter = target;
    const Transform* oldTransform = old != nullptr ? &old->transform() : nullptr;
    for (Transform* at = newTransform != nullptr ? &target->transform() : nullptr; at != nullptr;
         at = at->Parent()) {
        if (oldTransform != nullptr && IsAncestorOrSelf(at, oldTransform)) {
            break;
        }
        Fill(data, state);
        Execute<IPointerEnterHandler>(&at->gameObject(),
                                      [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
    }
}

void EventSystem::Process(PointerState& state, Vector2 position, bool pressed, bool released, bool isTouch,
                          bool canceled) {
    RaycastResult hit = RaycastLaidOut(position);
    _overUi = hit.IsUi;
    GameObject* current = hit.Object;

    PointerEventData data;
    data.Position = position;
    // A new touch state starts with LastPosition (0,0), so a finger landing at (300,400) would
    // otherwise report that whole distance as movement.
    data.Delta = pressed ? Vector2(0.0f) : position - state.LastPosition;
    data.PointerCurrentRaycast = hit;
    state.LastPosition = position;

    if (pressed) {
        state.PressPosition = position;
        state.PressRaycast = hit;
        state.Eligible = true;
        EnterExit(state, data, current);
        GameObject* downTarget = FindHandler<IPointerDownHandler>(current);
        // Searched separately because the two can differ: with a down handler on a child and a
        // click handler on its parent, down goes to the child and click to the parent.
        GameObject* clickHandler = FindHandler<IPointerClickHandler>(current);
        state.Press = downTarget != nullptr ? downTarget : clickHandler;
        state.RawPress = current;
        state.Click = clickHandler;
        state.Pressed = true;
        Fill(data, state);
        Execute<IPointerDownHandler>(downTarget, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    } else if (state.Pressed || !isTouch) {
        // The mouse hovers without a button held; a touch that is not a press sends no enter or
        // exit.
        EnterExit(state, data, current);
    }

    // Not an else branch: if a mouse step reports both down and up, the press and its release are
    // delivered together.
    if (released && state.Pressed) {
        Fill(data, state);
        Execute<IPointerUpHandler>(state.Press.getOrNull(),
                                   [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        // Compares the handlers found, not the objects hit, so pressing a button's label and
        // releasing on its icon still clicks the button.
        GameObject* clickNow = FindHandler<IPointerClickHandler>(current);
        GameObject* clickAtPress = state.Click.getOrNull();
        // A touch the system took away is lifted, never a click.
        if (!canceled && clickAtPress != nullptr && clickNow == clickAtPress && state.Eligible) {
            Fill(data, state);
            Execute<IPointerClickHandler>(clickAtPress,
                                          [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
        }
        // Cleared only after up and click, whose handlers still see the pressed object. Pressed
        // turning false is also what lets OnPointerEvents erase a touch.
        state.Pressed = false;
        state.Eligible = false;
        state.Press.reset();
        state.RawPress.reset();
        state.Click.reset();
        if (isTouch) {
            // A lifted finger is over nothing, so its chain is exited before the state is erased;
            // the mouse stays where it is.
            EnterExit(state, data, nullptr);
        }
    }
}

} // namespace engine::ui
