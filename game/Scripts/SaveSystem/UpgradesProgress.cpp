/*
 * Converts the set of applied upgrades to and from a JSON object with a single member, whose name
 * must stay the same in the writer and the reader.
 */
#include "game/Scripts/SaveSystem/UpgradesProgress.h"

#include "game/Scripts/SaveSystem/RecordJson.h"

namespace Marrowick::Stonequay::SaveSystem {

void UpgradesProgress::WriteJson(engine::json::Writer& writer) const {
    writer.BeginObject();
    RecordJson::WriteSet(writer, "AppliedUpgrades", AppliedUpgrades);
    writer.EndObject();
}

UpgradesProgress UpgradesProgress::FromJson(const engine::json::Node& node) {
    UpgradesProgress progress;
    RecordJson::ReadSet(node, "AppliedUpgrades", progress.AppliedUpgrades);
    return progress;
}

} // namespace Marrowick::Stonequay::SaveSystem
