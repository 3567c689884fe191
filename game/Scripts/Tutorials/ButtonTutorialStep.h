/*
 * Turns a button press into the end condition of a tutorial step. OnStartStep adds the listener, a
 * click sets a flag that the base class polls, and ending or destroying the step removes the
 * listener.
 */
#pragma once

#include <utility>

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "engine/scenefile/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "game/Scripts/Tutorials/BaseTutorialStep.h"

namespace Marrowick::Stonequay::Tutorials {

// A step that ends when its button is pressed while the step is shown (or being started).
class ButtonTutorialStep : public BaseTutorialStep {
public:
    const engine::Ref<engine::ui::Button>& TargetButton() const { return _targetButton; }
    void SetTargetButton(engine::Ref<engine::ui::Button> value) { _targetButton = std::move(value); }

    void VisitFields(engine::scenefile::FieldVisitor& visitor);

protected:
    // Ready at once by default; derived steps override this to wait for game state.
    bool IsStartConditionMet() override { return true; }
    bool IsEndConditionMet() override { return _isButtonClicked; }
    engine::async::Task<void> OnStartStep() override;
    void OnEndStep() override;
    void OnDestroy() override;

    bool IsButtonClicked() const { return _isButtonClicked; }

private:
    void ButtonClicked();
    void StopListening();

    engine::Ref<engine::ui::Button> _targetButton;
    // Not reset once set, so a click during start-up ends the step at the first end test.
    bool _isButtonClicked = false;
    // Lets OnEndStep and OnDestroy both call StopListening, with the second call doing nothing.
    bool _listening = false;
};

} // namespace Marrowick::Stonequay::Tutorials
