/*
 * Reads the "Quests" array into rows in data order and stops with a ConversionError at the first
 * repeated Index. QuestsData::FromJson does the check, since a single row cannot see the others.
 */
#include "game/Scripts/Configs/QuestsData.h"

#include <string>
#include <unordered_map>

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
        // The Index is the quest's saved id and its analytics number, so two rows may not share one.
        std::unordered_map<int32_t, std::string> seen;
        for (const auto& element : rows->Elements()) {
            QuestEntry row = QuestEntry::FromJson(element);
            // emplace keeps the earlier entry when the Index is taken. If two rows both use 7, the
            // second gets added == false and first->second is the path of the earlier row.
            const auto [first, added] = seen.emplace(row.Index, element.Path());
            if (!added) {
                // The row may have no Index member and still collide through the default 0; the
                // path is then put together by hand.
                const auto index = element.Member("Index");
                throw engine::json::ConversionError(index ? index->Path() : element.Path() + ".Index",
                                                    "quest Index " + std::to_string(row.Index) +
                                                        " is already used by " + first->second);
            }
            data->Quests.push_back(std::move(row));
        }
    }
    return data;
}
