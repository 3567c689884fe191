#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/json/Node.h"
#include "game/Scripts/Configs/ResourceSpawnData.h"

// Needs and rewards of building, raising and repairing constructions.
class BuildingsData {
public:
    BuildingsData() = default;
    BuildingsData(std::shared_ptr<ResourceSpawnData> newBuildings,
                  std::shared_ptr<ResourceSpawnData> repairing)
        : _newBuildings(std::move(newBuildings)), _repairing(std::move(repairing)) {}

    // Building a construction and raising it a level.
    const std::shared_ptr<ResourceSpawnData>& NewBuildings() const { return _newBuildings; }
    // Repairing a construction at the building level cap.
    const std::shared_ptr<ResourceSpawnData>& Repairing() const { return _repairing; }

    // The rows a construction looks up that the tables lack: every area (Wood, Metal, Rock) at every
    // level 1 to 4, in both tables. Each as "NewBuildings: Rock level 3".
    std::vector<std::string> MissingRows() const;

    // Logs an error for each missing row; the constructions then keep their old needs at use.
    static std::shared_ptr<BuildingsData> FromJson(const engine::json::Node& node);

private:
    std::shared_ptr<ResourceSpawnData> _newBuildings;
    std::shared_ptr<ResourceSpawnData> _repairing;
};
