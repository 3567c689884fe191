#pragma once

// Stand-ins for the level's installers and start-up, registered under the real names only while
// the game does not register its own: they bind what the configuration and level installers bind,
// in their order, and start a new game the way the level start does (default records). Once the
// game registers the real types, the town opens with those and these are never used.

#include <filesystem>

#include "engine/scenefile/ComponentRegistry.h"

namespace towntest {

// Registers every stand-in the game lacks, plus the mixer groups the town's switches name.
void RegisterMissingLevelTypes(engine::scenefile::ComponentRegistry& registry);

// The content folder to open the town from: the real one, or (while the configuration
// installer's asset file is missing) a copy of it in `scratch` with a stand-in asset file.
std::filesystem::path TownContent(const std::filesystem::path& scratch);

} // namespace towntest
