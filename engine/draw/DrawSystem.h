#pragma once

#include <functional>

#include "engine/core/FrameSystem.h"

namespace engine::draw {

// The drawing step of the frame loop for a front-end that draws: runs `draw` in the frame's drawing
// step (after the after-frame updates). Registered while it exists. Headless runs make none.
class DrawSystem final : public FrameSystem {
public:
    explicit DrawSystem(std::function<void()> draw);
    ~DrawSystem() override;
    DrawSystem(const DrawSystem&) = delete;
    DrawSystem& operator=(const DrawSystem&) = delete;

    void OnDraw() override;

private:
    std::function<void()> _draw;
};

} // namespace engine::draw
