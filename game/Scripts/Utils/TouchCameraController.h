#pragma once

#include <optional>

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector.h"
#include "engine/di/Injection.h"
#include "engine/di/SignalBus.h"
#include "engine/input/Touch.h"
#include "engine/render/Camera.h"
#include "engine/scenefile/FieldVisitor.h"
#include "engine/tween/TweenHandle.h"
#include "game/Scripts/Utils/ICameraMover.h"

// Moves the view over the town by touch: one finger pans (with a short glide after a quick
// release), two fingers pinch the field of view and a wide horizontal two-finger swipe turns the
// view a quarter turn about the ground point at its centre. Sits on the camera rig, the object it
// moves; the main camera is that object or rides on it and looks down at the ground plane y = 0.
class TouchCameraController : public engine::Component, public Marrowick::Stonequay::Utils::ICameraMover {
public:
    using Interfaces = engine::di::Interfaces<Marrowick::Stonequay::Utils::ICameraMover>;

    void Construct(engine::di::SignalBus& signalBus);

    // Flies the rig to targetPosition (in-out-quad ease); the task completes on arrival. Ignores the
    // bounds and the camera block, and fires no MoveSignal.
    engine::async::Task<void> MoveCameraTo(engine::Vector3 targetPosition, float duration) override;

    // The mouse variant of the gestures, for trying the camera on a desktop: left drag pans, the
    // wheel zooms, a right drag turns. The frame handling never calls it; the desktop front-end
    // maps the mouse to touches instead.
    void HandleEditorInput();

    void VisitFields(engine::scenefile::FieldVisitor& visitor);

protected:
    void Start() override;
    void Update() override;

private:
    void HandleTouchInput();
    void HandleOneTouch(const engine::Touch& touch);
    void HandleTwoTouches(engine::Vector2 p0, engine::Vector2 p1);
    void PinchZoom(engine::Vector2 p0, engine::Vector2 p1);
    bool CanApplyInertia(const engine::Touch& touch) const;
    void StartInertiaMovement(engine::Vector2 initialVelocity);
    void StopInertia();
    void RotateBySwipe(float deltaX);
    engine::Routine SmoothRotateAroundPivot(float angle, engine::Vector3 pivot);
    // Empty when there is no camera or it does not look down at the ground.
    std::optional<engine::Vector3> GetPivotPoint();
    void ClampPosition();
    // Pans by a screen movement in pixels along the rig's right and flat forward directions.
    void Pan(engine::Vector2 delta);
    engine::Vector3 FlatForward() const;
    // Pixels per second of scaled time; zero when no time passed (a paused game).
    static engine::Vector2 ReleaseVelocity(engine::Vector2 delta);
    void FireMoveSignal();
    // The main camera, or nullptr after naming it missing in one warning.
    engine::Camera* CameraOrWarn();

    // Movement.
    float _moveSpeed = 0.1f;
    float _inertiaDuration = 0.5f;
    float _inertiaMinVelocity = 50.0f;
    // Zoom.
    float _zoomSpeed = 0.5f;
    float _minZoom = 5.0f;
    float _maxZoom = 20.0f;
    // Rotation.
    float _swipeThreshold = 350.0f;
    // Bounds: x and z of the rig's world position.
    engine::Vector2 _lowerBounds{-5.0f, -10.0f};
    engine::Vector2 _upperBounds{35.0f, 27.0f};

    engine::Vector2 _prevTouch0Pos{0.0f};
    engine::Vector2 _prevTouch1Pos{0.0f};
    bool _isSwiping = false;
    engine::Vector2 _twoFingerStartPos{0.0f};
    engine::Vector3 _lastMousePosition{0.0f};
    bool _isMouseDragging = false;
    int32_t _activeTouchCount = 0;
    engine::Vector3 _editorSwipeStartPos{0.0f};
    bool _editorSwiping = false;
    engine::Ref<engine::Camera> _camera;
    engine::di::SignalBus* _signalBus = nullptr;
    engine::tween::TweenHandle _inertiaTween;
    engine::Vector2 _initialTouchPosition{0.0f};
    engine::Vector2 _inertiaVelocity{0.0f};
    bool _cameraMissingReported = false;
};
