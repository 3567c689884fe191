/*
 * Converts the factory levels and the unlocked areas to and from a JSON object.
 */
#include "game/Scripts/SaveSystem/FactoryProgress.h"

#include "game/Scripts/SaveSystem/RecordJson.h"

using namespace Marrowick::Stonequay::SaveSystem;

void FactoryProgress::WriteJson(engine::json::Writer& writer) const {
    writer.BeginObject();
    RecordJson::WriteMap(writer, "Progress", Progress.get());
    writer.Member("LastFactory", LastFactory);
    writer.EndObject();
}

FactoryProgress FactoryProgress::FromJson(const engine::json::Node& node) {
    FactoryProgress progress;
    // Overwrites the defaults in place: a saved Rock 2 alone gives Wood 0, Rock 2, Metal 0.
    RecordJson::ReadMap(node, "Progress", *progress.Progress);
    node.Read("LastFactory", progress.LastFactory);
    return progress;
}
