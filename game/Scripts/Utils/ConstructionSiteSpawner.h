#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/scenefile/FieldVisitor.h"

// An editor tool that lays out one construction panel per construction from a template. The town's
// panels are authored in its scene file, so in the game the tool only says that it does nothing.
class ConstructionSiteSpawner : public engine::Component {
public:
    void SpawnConstructionSites();

    void VisitFields(engine::scenefile::FieldVisitor& visitor);

private:
    engine::Ref<engine::GameObject> _constructionSiteTemplate;
};
