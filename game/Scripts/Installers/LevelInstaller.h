#pragma once

#include "engine/core/Ref.h"
#include "engine/di/ComponentInstaller.h"
#include "engine/scenefile/FieldVisitor.h"
#include "game/Scripts/Core/ConstructionsManager.h"
#include "game/Scripts/Core/Factory.h"
#include "game/Scripts/Core/GraphManager.h"
#include "game/Scripts/Core/LevelManager.h"
#include "game/Scripts/Core/QuestsController.h"
#include "game/Scripts/Core/UpgradesController.h"
#include "game/Scripts/Utils/TouchCameraController.h"

// The town scene's installer: its single components, the plain controllers and services, the
// signals, the upgrade-line factory, the tutorial controller and the analytics services.
class LevelInstaller : public engine::di::ComponentInstaller {
public:
    void InstallBindings(engine::di::Container& container) override;

    void VisitFields(engine::scenefile::FieldVisitor& visitor);

private:
    void InstallAnalytics(engine::di::Container& container);
    // Names the scene references that were left empty; the bindings they would make are skipped.
    void ReportMissingReferences() const;

    engine::Ref<GraphManager> _graphManager;
    engine::Ref<ConstructionsManager> _constructionsManager;
    engine::Ref<Factory> _factory;
    engine::Ref<TouchCameraController> _touchCameraController;
    engine::Ref<Marrowick::Stonequay::Core::LevelManager> _levelManager;
    engine::Ref<QuestsController> _questsController;
    engine::Ref<UpgradesController> _upgradesController;
};
