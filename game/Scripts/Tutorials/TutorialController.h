#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/di/IDisposable.h"
#include "engine/di/IInitializable.h"
#include "engine/di/Injection.h"
#include "game/Scripts/Tutorials/BaseTutorialStep.h"

namespace Marrowick::Stonequay::Tutorials {

// Runs the scene's tutorial steps one after another, in array order: each step starts from the end
// of the one before. Every level start begins again at the first step; recorded steps pass at once.
class TutorialController : public engine::di::IInitializable, public engine::di::IDisposable {
public:
    using Interfaces = engine::di::Interfaces<engine::di::IInitializable, engine::di::IDisposable>;

    explicit TutorialController(std::vector<engine::Ref<BaseTutorialStep>> tutorialSteps);
    ~TutorialController() override;
    TutorialController(const TutorialController&) = delete;
    TutorialController& operator=(const TutorialController&) = delete;

    void Initialize() override;
    void Dispose() override;

    int32_t CurrentStepIndex() const { return _currentStepIndex; }

private:
    void SetCurrentStepIndex(int32_t value) { _currentStepIndex = value; }
    void StartStep();
    void StepCompleted();
    void Unsubscribe(size_t index);

    std::vector<engine::Ref<BaseTutorialStep>> _tutorialSteps;
    int32_t _currentStepIndex = 0;
    // Our handler on each step's StepEnded, by index; 0 where none is added.
    std::vector<engine::EventHandle> _handlers;
};

} // namespace Marrowick::Stonequay::Tutorials
