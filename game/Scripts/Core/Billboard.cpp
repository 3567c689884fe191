#include "game/Scripts/Core/Billboard.h"

#include "engine/core/Transform.h"

void Billboard::Start() {
    _mainCamera = engine::Ref<engine::Camera>(engine::Camera::Main());
}

void Billboard::LateUpdate() {
    const engine::Camera* camera = _mainCamera.getOrNull();
    if (camera == nullptr) {
        return;
    }
    engine::Transform& t = transform();
    const engine::Vector3 forward = t.Position() - camera->transform().Position();
    if (engine::SqrMagnitude(forward) < 1e-12f) {
        return; // standing on the camera: no direction to face
    }
    const engine::Quaternion parent =
        t.Parent() != nullptr ? t.Parent()->Rotation() : engine::QuaternionIdentity();
    if (_turned && engine::SameBits(forward, _turnedForward) && engine::SameBits(parent, _turnedParent) &&
        engine::SameBits(t.LocalRotation(), _turnedLocal)) {
        return;
    }
    t.SetRotation(engine::LookRotation(forward, engine::Vectors::Up));
    _turned = true;
    _turnedForward = forward;
    _turnedParent = parent;
    _turnedLocal = t.LocalRotation();
}
