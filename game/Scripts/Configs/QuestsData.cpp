#include "game/Scripts/Configs/QuestsData.h"

QuestEntry QuestEntry::FromJson(const engine::json::Node& node) {
    QuestEntry row;
    node.Read("Chapter", row.Chapter);
    node.Read("Quest", row.Quest);
    node.Read("Value", row.Value);
    node.Read("Reward", row.Reward);
    node.Read("Type", row.Type);
    node.Read("Index", row.Index);
    return row;
}

std::shared_ptr<QuestsData> QuestsData::FromJson(const engine::json::Node& node) {
    auto data = std::make_shared<QuestsData>();
    if (auto rows = node.Member("Quests"); rows && !rows->IsNull()) {
        for (const auto& element : rows->Elements()) {
            data->Quests.push_back(QuestEntry::FromJson(element));
        }
    }
    return data;
}
