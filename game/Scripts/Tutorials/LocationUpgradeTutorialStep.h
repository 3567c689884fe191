#pragma once

#include <cstdint>

#include "engine/di/Injection.h"
#include "engine/scenefile/FieldVisitor.h"
#include "game/Scripts/Core/ConstructionsManager.h"
#include "game/Scripts/Tutorials/ButtonTutorialStep.h"

namespace Marrowick::Stonequay::Tutorials {

// A button step that starts once enough constructions of the town are built, in any area.
class LocationUpgradeTutorialStep : public ButtonTutorialStep {
public:
    using InjectBase = engine::di::BaseInjection<LocationUpgradeTutorialStep, ButtonTutorialStep>;

    void Construct(ConstructionsManager& constructionsManager);

    void VisitFields(engine::scenefile::FieldVisitor& visitor);

protected:
    bool IsStartConditionMet() override;

private:
    int32_t _amountOfBuiltObjects = 2;
    ConstructionsManager* _constructionsManager = nullptr;
};

} // namespace Marrowick::Stonequay::Tutorials
