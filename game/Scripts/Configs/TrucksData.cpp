#include "game/Scripts/Configs/TrucksData.h"

#include <string>

#include "game/Scripts/Configs/ConfigFile.h"

std::shared_ptr<TrucksData> TrucksData::FromJson(const engine::json::Node& node) {
    auto data = std::make_shared<TrucksData>();
    node.Read("Capacity", data->_capacity);
    node.Read("Speed", data->_speed);
    // A truck that carries nothing or never moves leaves a town that never grows.
    if (data->_capacity <= 0) {
        ConfigFile::Refuse(node, "Capacity",
                           "a truck must carry at least 1 unit, found " + std::to_string(data->_capacity));
    }
    if (!(data->_speed > 0.0f)) {
        ConfigFile::Refuse(node, "Speed",
                           "a truck's speed must be above 0, found " +
                               engine::Log::Format("{0}", data->_speed));
    }
    return data;
}
