#pragma once

#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "engine/render/Color.h"
#include "engine/render/Ray.h"
#include "engine/render/Registry.h"

namespace engine {

// A perspective view from its object's position along its forward (+z) axis, y up. The aspect is
// the screen's (Screen::Width / Screen::Height); the field of view is vertical, in degrees. Only
// the object's world position and rotation count, never its scale.
//
// Screen points are in pixels with the origin at the bottom-left corner and y up; their z is the
// depth in world units along the camera's forward axis (negative: behind the camera).
class Camera : public Component {
public:
    Camera();
    Camera(const Camera& other);
    ~Camera() override;

    // The active scene's main camera: the first camera active in the hierarchy marked with the
    // main tag, else the first active camera; nullptr when there is none. Cameras that have not
    // woken yet count too (a component asking in its Awake finds the camera that stands after it
    // in the scene), after the woken ones: woken cameras in the order they woke, then the others in
    // the order they were made.
    static Camera* Main();
    // Every camera that has woken and still exists, in the order they woke.
    static const std::vector<Camera*>& All() { return Registry<Camera>::All(); }

    // Stands in for the "main camera" tag of a scene file.
    bool MainTag() const { return _mainTag; }
    void SetMainTag(bool mainTag) { _mainTag = mainTag; }

    float FieldOfView() const { return _fieldOfView; }
    // Clamped to 1..179 degrees.
    void SetFieldOfView(float degrees);
    float NearClipPlane() const { return _nearClipPlane; }
    void SetNearClipPlane(float distance) { _nearClipPlane = distance; }
    float FarClipPlane() const { return _farClipPlane; }
    void SetFarClipPlane(float distance) { _farClipPlane = distance; }
    float Aspect() const;
    engine::Color BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(engine::Color color) { _backgroundColor = color; }

    // x, y in pixels; z the depth along forward. A point behind the camera (z < 0) comes out
    // mirrored through the centre of the screen, so callers test z first.
    Vector3 WorldToScreenPoint(Vector3 worldPoint) const;
    // The ray from the near plane through a pixel (z of the point is ignored), direction unit length.
    Ray ScreenPointToRay(Vector3 screenPoint) const;
    Ray ScreenPointToRay(Vector2 screenPoint) const;

    // For drawing: world to camera space (left-handed, +z forward) and camera space to clip space
    // (x, y, z in -1..1 after the divide by w = depth; near plane at -1).
    glm::mat4 WorldToCameraMatrix() const;
    glm::mat4 ProjectionMatrix() const;

protected:
    void Awake() override;

private:
    // tan(FieldOfView / 2), kept for the last field of view: world panels convert points every frame.
    float HalfHeight() const;
    bool _mainTag = false;
    float _fieldOfView = 60.0f;
    mutable float _halfHeightOf = 0.0f;
    mutable float _halfHeight = 0.0f;
    mutable bool _halfHeightMade = false;
    float _nearClipPlane = 0.3f;
    float _farClipPlane = 1000.0f;
    engine::Color _backgroundColor{0.45f, 0.62f, 0.80f, 1.0f};
};

} // namespace engine
