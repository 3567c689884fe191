#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

// Keeps its object turned along the main camera's line of sight, after all per-frame work.
class Billboard : public engine::Component {
protected:
    void Start() override;
    void LateUpdate() override;

private:
    // Looked up once: a billboard that started without a main camera stays unturned.
    engine::Ref<engine::Camera> _mainCamera;
};
