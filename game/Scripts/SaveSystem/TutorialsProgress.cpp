/*
 * Converts the completed-step set to and from a one-member JSON object; the member name must match
 * in both methods, or written ids are not found on reading.
 */
#include "game/Scripts/SaveSystem/TutorialsProgress.h"

#include "game/Scripts/SaveSystem/RecordJson.h"

using namespace Marrowick::Stonequay::SaveSystem;

void TutorialsProgress::WriteJson(engine::json::Writer& writer) const {
    writer.BeginObject();
    RecordJson::WriteSet(writer, "CompletedTutorials", CompletedTutorials);
    writer.EndObject();
}

TutorialsProgress TutorialsProgress::FromJson(const engine::json::Node& node) {
    TutorialsProgress progress;
    RecordJson::ReadSet(node, "CompletedTutorials", progress.CompletedTutorials);
    return progress;
}
