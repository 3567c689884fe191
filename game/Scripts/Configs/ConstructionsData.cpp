/*
 * Reads the construction rows from JSON into a list that keeps the file's order.
 */
#include "game/Scripts/Configs/ConstructionsData.h"

Construction Construction::FromJson(const engine::json::Node& node) {
    Construction row;
    node.Read("TrucksAmount", row.TrucksAmount);
    node.Read("ConstructionsCount", row.ConstructionsCount);
    return row;
}

std::shared_ptr<ConstructionsData> ConstructionsData::FromJson(const engine::json::Node& node) {
    auto data = std::make_shared<ConstructionsData>();
    // An absent or null "Constructions" member is accepted and leaves the list empty; the test for
    // presence has to precede IsNull.
    if (auto rows = node.Member("Constructions"); rows && !rows->IsNull()) {
        for (const auto& element : rows->Elements()) {
            data->Constructions.push_back(Construction::FromJson(element));
        }
    }
    return data;
}
