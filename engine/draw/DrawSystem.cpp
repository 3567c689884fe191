/*
 * Joins a drawing callback to the frame systems from construction to destruction; an empty
 * callback is skipped.
 */
#include "engine/draw/DrawSystem.h"

namespace engine::draw {

DrawSystem::DrawSystem(std::function<void()> draw) : _draw(std::move(draw)) {
    FrameSystems::Register(this);
}

DrawSystem::~DrawSystem() {
    FrameSystems::Unregister(this);
}

void DrawSystem::OnDraw() {
    if (_draw) {
        _draw();
    }
}

} // namespace engine::draw
