/*
 * Turns the object each frame to point away from the main camera found in Start.
 */
#include "game/Scripts/Core/Billboard.h"

#include "engine/core/Transform.h"
#include "engine/core/Vector.h"

void Billboard::Start() {
    _mainCamera = engine::Ref<engine::Camera>(engine::Camera::Main());
}

void Billboard::LateUpdate() {
    const engine::Camera* camera = _mainCamera.getOrNull();
    if (camera == nullptr) {
        return;
    }
    // Runs from the camera to the object: a camera at z 0 and an object at z 5 give +z, so the
    // object's back axis faces the camera.
    const engine::Vector3 forward = transform().Position() - camera->transform().Position();
    // The limit is on the squared length, so it means a distance below 0.000001.
    if (engine::SqrMagnitude(forward) < 1e-12f) {
        return; // standing on the camera: no direction to face
    }
    transform().SetRotation(engine::LookRotation(forward, engine::Vectors::Up));
}
