#pragma once

#include "engine/render/Color.h"

namespace engine {

// What a renderer draws with. Each renderer holds its own instance, so changing one renderer's
// colour never changes another's.
class Material {
public:
    engine::Color Color() const { return _color; }
    void SetColor(engine::Color color) { _color = color; }

private:
    engine::Color _color{1.0f, 1.0f, 1.0f, 1.0f};
};

} // namespace engine
