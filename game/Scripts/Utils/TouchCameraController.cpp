/*
 * Turns each frame's touches into moves of the camera rig: Update passes them on unless the camera
 * is blocked, and the number of fingers picks the gesture. One finger pans and stores a release
 * speed, which can start an inertia tween when the finger lifts; two fingers change the field of
 * view and, past a threshold, start a quarter-turn routine. Pans and glide steps are clamped to
 * the bounds. A pinch is measured against the positions stored in the previous frame, so the first
 * two-finger frame only records them. The mouse handler shares the pan, glide and turn steps.
 */
#include "game/Scripts/Utils/TouchCameraController.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TargetTweens.h"
#include "engine/tween/TweenAwait.h"
#include "game/Scripts/UI/MoveSignal.h"
#include "game/Scripts/Utils/InputBlocker.h"

using engine::Input;
using engine::Touch;
using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float PinchDeadZone = 2.0f;        // pixels of spread change per frame
constexpr float TouchTurnThreshold = 350.0f; // pixels of horizontal midpoint travel
constexpr float TurnDuration = 0.25f;
constexpr float QuarterTurn = 90.0f;
constexpr float MouseMoveSignalThreshold = 3.0f;
constexpr float ScrollDeadZone = 0.01f;
// Below this the view line runs (nearly) parallel to the ground and meets it nowhere sensible.
constexpr float MinDownwardLook = 1e-6f;

} // namespace

void TouchCameraController::Construct(engine::di::SignalBus& signalBus) {
    _signalBus = &signalBus;
}

void TouchCameraController::VisitFields(engine::scenefile::FieldVisitor& visitor) {
    visitor.Field("_moveSpeed", _moveSpeed);
    visitor.Field("_inertiaDuration", _inertiaDuration);
    visitor.Field("_inertiaMinVelocity", _inertiaMinVelocity);
    visitor.Field("_zoomSpeed", _zoomSpeed);
    visitor.Field("_minZoom", _minZoom);
    visitor.Field("_maxZoom", _maxZoom);
    visitor.Field("_swipeThreshold", _swipeThreshold);
    visitor.Field("_lowerBounds", _lowerBounds);
    visitor.Field("_upperBounds", _upperBounds);
}

void TouchCameraController::Start() {
    _camera = engine::Camera::Main();
    CameraOrWarn();
}

void TouchCameraController::Update() {
    if (!InputBlocker::IsCameraBlocked()) {
        HandleTouchInput();
    }
}

engine::async::Task<void> TouchCameraController::MoveCameraTo(Vector3 targetPosition, float duration) {
    const engine::Ref<engine::Transform> rig(&transform());
    const auto flight =
        engine::tween::Move(rig, targetPosition, duration).SetEase(engine::tween::Ease::InOutQuad);
    return engine::tween::AsTask(flight);
}

void TouchCameraController::HandleTouchInput() {
    const int32_t count = Input::TouchCount();
    if (count == 1) {
        HandleOneTouch(Input::GetTouch(0));
    } else if (count == 2) {
        HandleTwoTouches(Input::GetTouch(0).Position, Input::GetTouch(1).Position);
    } else {
        _isSwiping = false;
        _activeTouchCount = 0;
    }
}

void TouchCameraController::HandleOneTouch(const Touch& touch) {
    switch (touch.Phase) {
    case TouchPhase::Began:
        // A new touch catches the view: without this a running glide would go on moving the rig
        // under the finger.
        StopInertia();
        _initialTouchPosition = touch.Position;
        // A tap, or the last finger of a pinch, must not glide with an earlier drag's speed.
        _inertiaVelocity = Vector2(0.0f);
        break;
    case TouchPhase::Moved:
        FireMoveSignal();
        Pan(touch.DeltaPosition);
        ClampPosition();
        _inertiaVelocity = ReleaseVelocity(touch.DeltaPosition);
        break;
    case TouchPhase::Stationary:
        // A finger that holds still has no release speed left.
        _inertiaVelocity = Vector2(0.0f);
        break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
        if (CanApplyInertia(touch)) {
            StartInertiaMovement(_inertiaVelocity);
        }
        break;
    }
}

void TouchCameraController::HandleTwoTouches(Vector2 p0, Vector2 p1) {
    // Clears what a one-finger drag left, so lifting the fingers after a pinch does not start a
    // glide from it.
    _inertiaVelocity = Vector2(0.0f);
    const Vector2 middle = (p0 + p1) * 0.5f;
    if (_activeTouchCount != 2) {
        _prevTouch0Pos = p0;
        _prevTouch1Pos = p1;
        _isSwiping = false;
        _twoFingerStartPos = middle;
        _activeTouchCount = 2;
        return;
    }
    FireMoveSignal();
    PinchZoom(p0, p1);
    const float swipe = middle.x - _twoFingerStartPos.x;
    if (std::abs(swipe) > TouchTurnThreshold && !_isSwiping) {
        RotateBySwipe(swipe);
        _isSwiping = true;
        // The next frame with two fingers takes the branch above and records a new start, so one
        // long swipe turns again only after more than 350 further pixels.
        _activeTouchCount = 0;
    }
    _prevTouch0Pos = p0;
    _prevTouch1Pos = p1;
}

void TouchCameraController::PinchZoom(Vector2 p0, Vector2 p1) {
    const float now = engine::Distance(p0, p1);
    const float before = engine::Distance(_prevTouch0Pos, _prevTouch1Pos);
    // Measured against the previous frame, not the start of the pinch: a spread growing by 1.5
    // pixels a frame never zooms, however long it lasts.
    if (std::abs(now - before) <= PinchDeadZone) {
        return;
    }
    if (engine::Camera* camera = CameraOrWarn()) {
        // Spreading the fingers narrows the view. With a zoom speed of 0.5, a spread 40 pixels
        // wider than last frame changes the field of view by 40 * 0.5 * -0.01 = -0.2.
        const float fov = camera->FieldOfView() + (now - before) * _zoomSpeed * -0.01f;
        camera->SetFieldOfView(engine::Clamp(fov, _minZoom, _maxZoom));
    }
}

bool TouchCameraController::CanApplyInertia(const Touch& touch) const {
    if (touch.Phase != TouchPhase::Ended && touch.Phase != TouchPhase::Canceled) {
        return false;
    }
    // Practically any distance passes, so this refuses a touch that ends exactly where it began;
    // slow releases are left to the minimum speed in StartInertiaMovement.
    return engine::Distance(touch.Position, _initialTouchPosition) > std::numeric_limits<float>::denorm_min();
}

void TouchCameraController::StartInertiaMovement(Vector2 initialVelocity) {
    if (glm::length(initialVelocity) < _inertiaMinVelocity) {
        return;
    }
    StopInertia();
    // Fixed at the start, so the glide keeps its direction even if the rig is turned while it
    // runs.
    const Vector3 right = transform().Right();
    const Vector3 forward = FlatForward();
    const float multiplier = _moveSpeed;
    _inertiaTween =
        engine::tween::To(engine::Ref<TouchCameraController>(this), initialVelocity, Vector2(0.0f),
                          _inertiaDuration,
                          [this, right, forward, multiplier](const Vector2& velocity) {
                              // The tweened value is a speed in pixels per second that eases to
                              // zero, so each step needs the frame time. At 600 pixels per second,
                              // 0.02 s and a move speed of 0.1, the rig moves 1.2 units.
                              const float dt = engine::Time::DeltaTime();
                              engine::Transform& rig = transform();
                              rig.SetPosition(rig.Position() + right * (dt * -velocity.x * multiplier) +
                                              forward * (dt * -velocity.y * multiplier));
                              ClampPosition();
                              FireMoveSignal();
                          })
            .SetEase(engine::tween::Ease::OutQuad);
}

void TouchCameraController::StopInertia() {
    _inertiaTween.Kill();
    _inertiaTween.Reset();
}

void TouchCameraController::RotateBySwipe(float deltaX) {
    const float angle = deltaX > 0.0f ? QuarterTurn : -QuarterTurn;
    if (const std::optional<Vector3> pivot = GetPivotPoint()) {
        StartRoutine(SmoothRotateAroundPivot(angle, *pivot));
    }
}

// Turns at a constant rate, then corrects the difference. For 90 degrees in 0.25 s the rate is 360
// per second; frames of 0.1 s apply 36 three times, 108 in all, and the last call turns back by
// 18. A frame time of zero adds nothing, so the turn waits.
engine::Routine TouchCameraController::SmoothRotateAroundPivot(float angle, Vector3 pivot) {
    const float duration = TurnDuration;
    float elapsed = 0.0f;
    float applied = 0.0f;
    while (true) {
        const float dt = engine::Time::DeltaTime();
        const float step = angle / duration * dt;
        transform().RotateAround(pivot, engine::Vectors::Up, step);
        applied += step;
        elapsed += dt;
        co_yield nullptr;
        if (elapsed >= duration) {
            break;
        }
    }
    // Whatever the frame times were, the whole turn is exactly the angle.
    transform().RotateAround(pivot, engine::Vectors::Up, angle - applied);
}

std::optional<Vector3> TouchCameraController::GetPivotPoint() {
    engine::Camera* camera = CameraOrWarn();
    if (camera == nullptr) {
        return std::nullopt;
    }
    const Vector3 rig = transform().Position();
    const Vector3 forward = camera->transform().Forward();
    // Written as a negated comparison so that a NaN direction is rejected too, along with a level
    // or upward look.
    if (!(-forward.y > MinDownwardLook)) {
        engine::Log::Warning("[TouchCameraController] The camera does not look down at the ground; "
                             "the quarter turn is skipped.");
        return std::nullopt;
    }
    // Follows the view direction from the rig until y reaches 0. From a height of 10 with
    // forward.y = -0.5 the factor is 20, and 10 - 0.5 * 20 = 0.
    return rig + forward * (rig.y / -forward.y);
}

void TouchCameraController::ClampPosition() {
    engine::Transform& rig = transform();
    Vector3 position = rig.Position();
    position.x = engine::Clamp(position.x, _lowerBounds.x, _upperBounds.x);
    position.z = engine::Clamp(position.z, _lowerBounds.y, _upperBounds.y);
    rig.SetPosition(position);
}

void TouchCameraController::Pan(Vector2 delta) {
    engine::Transform& rig = transform();
    // The minus signs make the ground follow the finger: a drag of 10 pixels to the right at a
    // move speed of 0.1 moves the rig 1 unit to its left.
    rig.SetPosition(rig.Position() + rig.Right() * (-delta.x * _moveSpeed) +
                    FlatForward() * (-delta.y * _moveSpeed));
}

Vector3 TouchCameraController::FlatForward() const {
    // The cross product with up has no vertical part, so this direction stays level however
    // steeply the view is tilted. A right of (1, 0, 0) gives (0, 0, 1).
    return engine::Cross(transform().Right(), engine::Vectors::Up);
}

Vector2 TouchCameraController::ReleaseVelocity(Vector2 delta) {
    const float dt = engine::Time::DeltaTime();
    if (!(dt > 0.0f)) {
        return Vector2(0.0f);
    }
    return delta / dt;
}

void TouchCameraController::FireMoveSignal() {
    if (_signalBus != nullptr) {
        _signalBus->Fire<MoveSignal>();
    }
}

engine::Camera* TouchCameraController::CameraOrWarn() {
    if (engine::Camera* camera = _camera.getOrNull()) {
        return camera;
    }
    if (!_cameraMissingReported) {
        _cameraMissingReported = true;
        engine::Log::Warning("[TouchCameraController] No main camera to zoom or turn; pinch zoom and "
                             "quarter turns are off.");
    }
    return nullptr;
}

void TouchCameraController::HandleEditorInput() {
    const Vector3 mouse = Input::MousePosition();
    if (Input::GetMouseButtonDown(0)) {
        _lastMousePosition = mouse;
        _isMouseDragging = true;
        StopInertia();
    }
    if (Input::GetMouseButton(0) && _isMouseDragging) {
        const Vector3 delta = mouse - _lastMousePosition;
        Pan(Vector2(delta.x, delta.y));
        if (engine::Magnitude(delta) > MouseMoveSignalThreshold) {
            FireMoveSignal();
        }
        ClampPosition();
        _lastMousePosition = mouse;
        _inertiaVelocity = ReleaseVelocity(Vector2(delta.x, delta.y));
    }
    if (Input::GetMouseButtonUp(0)) {
        _isMouseDragging = false;
        StartInertiaMovement(_inertiaVelocity);
    }

    const float scroll = Input::MouseScrollDelta().y;
    if (std::abs(scroll) > ScrollDeadZone) {
        FireMoveSignal();
        if (engine::Camera* camera = CameraOrWarn()) {
            // The wheel value is used without the pinch's factor of -0.01: with a zoom speed of
            // 0.5, a scroll of 1 narrows the view by 0.5.
            camera->SetFieldOfView(
                engine::Clamp(camera->FieldOfView() - scroll * _zoomSpeed, _minZoom, _maxZoom));
        }
    }

    if (Input::GetMouseButtonDown(1)) {
        _editorSwipeStartPos = mouse;
        _editorSwiping = true;
    }
    if (Input::GetMouseButton(1) && _editorSwiping) {
        const float swipe = mouse.x - _editorSwipeStartPos.x;
        if (std::abs(swipe) > _swipeThreshold) {
            RotateBySwipe(swipe);
            // One turn per drag: the next needs a new press of the right button.
            _editorSwiping = false;
        }
    }
    if (Input::GetMouseButtonUp(1)) {
        _editorSwiping = false;
    }
}
