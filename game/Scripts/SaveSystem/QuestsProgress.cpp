/*
 * Converts the quest state to and from a JSON object, with progress as a nested object keyed by
 * quest type and completed quests as an array of ids.
 */
#include "game/Scripts/SaveSystem/QuestsProgress.h"

#include "game/Scripts/SaveSystem/RecordJson.h"

namespace Marrowick::Stonequay::SaveSystem {

void QuestsProgress::WriteJson(engine::json::Writer& writer) const {
    writer.BeginObject();
    writer.Member("CurrentChapter", CurrentChapter);
    writer.Member("CurrentMilestone", CurrentMilestone);
    // A null Progress is written as null, which reads back as an empty map.
    RecordJson::WriteMap(writer, "Progress", Progress.get());
    RecordJson::WriteSet(writer, "CompletedQuests", CompletedQuests);
    writer.EndObject();
}

QuestsProgress QuestsProgress::FromJson(const engine::json::Node& node) {
    QuestsProgress progress;
    node.Read("CurrentChapter", progress.CurrentChapter);
    node.Read("CurrentMilestone", progress.CurrentMilestone);
    RecordJson::ReadMap(node, "Progress", *progress.Progress);
    RecordJson::ReadSet(node, "CompletedQuests", progress.CompletedQuests);
    return progress;
}

} // namespace Marrowick::Stonequay::SaveSystem
