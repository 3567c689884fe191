/*
 * Turns the "Upgrades" array into a list of purchasable upgrades in data order, one
 * UpgradeEntry::FromJson call per element.
 */
#include "game/Scripts/Configs/UpgradesData.h"

UpgradeEntry UpgradeEntry::FromJson(const engine::json::Node& node) {
    UpgradeEntry row;
    node.Read("Name", row.Name);
    node.Read("Description", row.Description);
    node.Read("Price", row.Price);
    node.Read("Value", row.Value);
    node.Read("Type", row.Type);
    node.Read("Index", row.Index);
    return row;
}

std::shared_ptr<UpgradesData> UpgradesData::FromJson(const engine::json::Node& node) {
    auto data = std::make_shared<UpgradesData>();
    // Checks for absence first, then for an explicit null; either one leaves the list empty.
    if (auto rows = node.Member("Upgrades"); rows && !rows->IsNull()) {
        for (const auto& element : rows->Elements()) {
            data->Upgrades.push_back(UpgradeEntry::FromJson(element));
        }
    }
    return data;
}
