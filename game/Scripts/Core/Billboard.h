#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/render/Camera.h"

// Keeps its object turned along the main camera's line of sight, after all per-frame work.
class Billboard : public engine::Component {
protected:
    void Start() override;
    void LateUpdate() override;

private:
    // Looked up once: a billboard that started without a main camera stays unturned.
    engine::Ref<engine::Camera> _mainCamera;
    // What the last turn was made from and gave: the same line of sight under the same parent
    // rotation gives the same rotation again, so it is not written.
    bool _turned = false;
    engine::Vector3 _turnedForward{0.0f};
    engine::Quaternion _turnedParent{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Quaternion _turnedLocal{1.0f, 0.0f, 0.0f, 0.0f};
};
