#pragma once

namespace engine::scenefile {
class ComponentRegistry;
}

// Every component and configuration asset of the game, registered with the scene-file registry so
// the town's scene files can hold them. Call once, beside RegisterEngineComponents.
void RegisterGameComponents(engine::scenefile::ComponentRegistry& registry);
