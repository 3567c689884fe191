#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/di/Injection.h"
#include "engine/scenefile/FieldVisitor.h"
#include "game/Scripts/Configs/FactoryType.h"
#include "game/Scripts/Core/Factory.h"
#include "game/Scripts/Core/FactoryController.h"
#include "game/Scripts/Core/FactoryView.h"
#include "game/Scripts/Tutorials/MovableCameraTutorialStep.h"

namespace Marrowick::Stonequay::Tutorials {

// A camera step that leads the player to raise the factory a level: it starts once the factory's
// first construction is built and ends on its button, a tap on the factory or a bought level. A
// level bought before it starts counts it as done at once.
class UpgradeFactoryTutorialStep : public MovableCameraTutorialStep {
public:
    using InjectBase = engine::di::BaseInjection<UpgradeFactoryTutorialStep, MovableCameraTutorialStep>;

    void Construct(FactoryController& factoryController);

    void VisitFields(engine::scenefile::FieldVisitor& visitor);

protected:
    void Awake() override;
    void OnDestroy() override;
    bool IsStartConditionMet() override;
    bool IsEndConditionMet() override;
    bool IsInstantlyCompletedTutorial() override { return _isUpgraded; }

private:
    void LevelChanged(FactoryType type);
    void Cleanup();

    engine::Ref<Factory> _factory;
    engine::Ref<Core::FactoryView> _factoryView;
    FactoryController* _factoryController = nullptr;
    bool _isUpgraded = false;
    engine::EventHandle _levelChangedHandler = 0;
};

} // namespace Marrowick::Stonequay::Tutorials
