/*
 * Reads the template reference from scene data; the spawn call only logs a warning and creates no
 * panels.
 */
#include "game/Scripts/Utils/ConstructionSiteSpawner.h"

#include "engine/core/Log.h"

void ConstructionSiteSpawner::VisitFields(engine::scenefile::FieldVisitor& visitor) {
    visitor.Field("_constructionSiteTemplate", _constructionSiteTemplate);
}

void ConstructionSiteSpawner::SpawnConstructionSites() {
    engine::Log::Warning("[ConstructionSiteSpawner] Spawning construction sites works in the editor only.");
}
