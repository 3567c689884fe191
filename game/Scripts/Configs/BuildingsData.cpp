/*
 * Reads the two need tables from JSON and checks them for completeness straight away. Gaps are
 * logged and do not fail the load, so the caller gets a usable object either way.
 */
#include "game/Scripts/Configs/BuildingsData.h"

#include "engine/core/Log.h"

namespace {
// An absent or null member gives an empty table instead of a null pointer, so its gaps are
// reported row by row like those of a partly filled table.
std::shared_ptr<ResourceSpawnData> ReadTable(const engine::json::Node& node, const char* name) {
    auto member = node.Member(name);
    if (!member || member->IsNull()) {
        return std::make_shared<ResourceSpawnData>();
    }
    return ResourceSpawnData::FromJson(*member);
}
} // namespace

std::vector<std::string> BuildingsData::MissingRows() const {
    std::vector<std::string> missing;
    // The raw pointers only borrow the tables for this call; the shared pointers in the members
    // keep them alive.
    const std::pair<const char*, const ResourceSpawnData*> tables[] = {{"NewBuildings", _newBuildings.get()},
                                                                       {"Repairing", _repairing.get()}};
    for (const auto& [name, table] : tables) {
        for (FactoryType area : {FactoryType::Wood, FactoryType::Metal, FactoryType::Rock}) {
            for (int32_t level = 1; level <= 4; ++level) {
                // A default-constructed BuildingsData has null tables, so the null test comes
                // first; such an object reports all 2 x 3 x 4 = 24 rows.
                if (table == nullptr || table->FindEntry(area, level) == nullptr) {
                    missing.push_back(std::string(name) + ": " + ToString(area) + " level " +
                                      std::to_string(level));
                }
            }
        }
    }
    return missing;
}

std::shared_ptr<BuildingsData> BuildingsData::FromJson(const engine::json::Node& node) {
    auto data =
        std::make_shared<BuildingsData>(ReadTable(node, "NewBuildings"), ReadTable(node, "Repairing"));
    for (const std::string& row : data->MissingRows()) {
        engine::Log::Error("[BuildingsData] Missing row " + row +
                           "; constructions there keep their old needs.");
    }
    return data;
}
