/*
 * Turns the "Milestones" array into a list of rows in data order, one MilestoneEntry::FromJson
 * call per element.
 */
#include "game/Scripts/Configs/MilestonesData.h"

MilestoneEntry MilestoneEntry::FromJson(const engine::json::Node& node) {
    MilestoneEntry row;
    node.Read("Chapter", row.Chapter);
    node.Read("Milestone", row.Milestone);
    node.Read("Reward", row.Reward);
    node.Read("IsModernization", row.IsModernization);
    return row;
}

std::shared_ptr<MilestonesData> MilestonesData::FromJson(const engine::json::Node& node) {
    auto data = std::make_shared<MilestonesData>();
    // An absent member and an explicit null both end in an empty list rather than an error.
    if (auto rows = node.Member("Milestones"); rows && !rows->IsNull()) {
        for (const auto& element : rows->Elements()) {
            data->Milestones.push_back(MilestoneEntry::FromJson(element));
        }
    }
    return data;
}
