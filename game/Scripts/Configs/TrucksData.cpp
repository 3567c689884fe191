/*
 * Fills the private capacity and speed directly, starting from their defaults of 0.
 */
#include "game/Scripts/Configs/TrucksData.h"

std::shared_ptr<TrucksData> TrucksData::FromJson(const engine::json::Node& node) {
    auto data = std::make_shared<TrucksData>();
    node.Read("Capacity", data->_capacity);
    node.Read("Speed", data->_speed);
    return data;
}
