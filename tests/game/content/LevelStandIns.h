#pragma once

// Stand-ins for what the game does not do yet when the town opens: the level start of a new game
// (default records handed to the controllers) and the town's sounds, run after the level
// installer; each stands aside once the game does it itself.

#include <filesystem>

#include "engine/scenefile/ComponentRegistry.h"

namespace towntest {

// Registers the stand-in, the level manager while the game lacks it, and (while the game names
// none) the mixer groups the town's switches name.
void RegisterMissingLevelTypes(engine::scenefile::ComponentRegistry& registry);

// A copy of the content folder in `scratch` whose town also runs the stand-in.
std::filesystem::path TownContent(const std::filesystem::path& scratch);

} // namespace towntest
