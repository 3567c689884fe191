#include "game/Scripts/Configs/ConstructionsData.h"

#include <string>

#include "game/Scripts/Configs/ConfigFile.h"

Construction Construction::FromJson(const engine::json::Node& node) {
    Construction row;
    node.Read("TrucksAmount", row.TrucksAmount);
    node.Read("ConstructionsCount", row.ConstructionsCount);
    if (row.ConstructionsCount < 0 || row.ConstructionsCount > Construction::MaxConstructionsCount) {
        ConfigFile::Refuse(node, "ConstructionsCount",
                           "expected 0 to " + std::to_string(Construction::MaxConstructionsCount) +
                               " constructions, found " + std::to_string(row.ConstructionsCount));
    }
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
