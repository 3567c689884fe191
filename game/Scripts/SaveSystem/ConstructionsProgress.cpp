/*
 * Converts the construction levels to and from a JSON object whose single member maps each id, in
 * decimal, to its level.
 */
#include "game/Scripts/SaveSystem/ConstructionsProgress.h"

#include "game/Scripts/SaveSystem/RecordJson.h"

namespace Marrowick::Stonequay::SaveSystem {

void ConstructionsProgress::WriteJson(engine::json::Writer& writer) const {
    writer.BeginObject();
    RecordJson::WriteMap(writer, "ConstructionsLevels", &ConstructionsLevels);
    writer.EndObject();
}

ConstructionsProgress ConstructionsProgress::FromJson(const engine::json::Node& node) {
    engine::OrderedMap<int32_t, int32_t> levels;
    // An id such as "abc" is refused by ParseKey, not skipped.
    RecordJson::ReadMap(node, "ConstructionsLevels", levels);
    return ConstructionsProgress(std::move(levels));
}

} // namespace Marrowick::Stonequay::SaveSystem
