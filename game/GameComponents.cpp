#include "game/GameComponents.h"

#include "engine/scenefile/ComponentRegistry.h"
#include "game/Scripts/Core/CheatsController.h"
#include "game/Scripts/Core/GraphManager.h"
#include "game/Scripts/Core/GraphNode.h"
#include "game/Scripts/Core/PathMover.h"
#include "game/Scripts/Core/UpgradesController.h"
#include "game/Scripts/UI/UpgradeItem.h"
#include "game/Scripts/Utils/TouchCameraController.h"

// One section per area of the game, so each area's list grows on its own.
void RegisterGameComponents(engine::scenefile::ComponentRegistry& registry) {
    // Economy and the upgrades shop.
    registry.Register<UpgradesController>("UpgradesController");
    registry.Register<UpgradeItem>("UpgradeItem");
    registry.Register<CheatsController>("CheatsController");

    // Road graph and movement.
    registry.Register<GraphNode>("GraphNode");
    registry.Register<GraphManager>("GraphManager");
    registry.Register<PathMover>("PathMover");

    // Constructions, factories and trucks.

    // Quests.

    // Camera and input.
    registry.Register<TouchCameraController>("TouchCameraController");

    // World panels.

    // Popups, options and button feedback.

    // Scenes, loading screen and level lifecycle.

    // Sound, music and vibration.

    // Tutorials.
}
