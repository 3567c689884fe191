#pragma once

#include <cstdint>

#include "engine/async/Subscription.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/di/SignalBus.h"
#include "engine/render/Camera.h"
#include "engine/scenefile/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Configs/FactoriesUnlockData.h"
#include "game/Scripts/Configs/FactoryType.h"
#include "game/Scripts/Core/PopulationController.h"
#include "game/Scripts/Core/ProgressionController.h"
#include "game/Scripts/UI/WorldAnchor.h"

// The tooltip over a locked area (rock or metal): the population against the area's threshold and,
// once it is reached, a button that unlocks the area for good and removes the fog. A tooltip whose
// area is unlocked already removes itself and its fog.
class UnlockAreaTooltip : public engine::Component {
public:
    void Construct(PopulationController& populationController, ProgressionController& progressionController,
                   engine::di::SignalBus& signalBus, FactoriesUnlockData& factoriesUnlockData);

    void VisitFields(engine::scenefile::FieldVisitor& visitor);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void UpdateButton(int64_t population);
    void Unlock();
    int64_t Threshold() const;
    bool AreaUnlocked() const;
    void RemoveFog();

    engine::Ref<engine::ui::Button> _unlockButton;
    engine::Ref<engine::ui::Text> _buttonText;
    engine::Ref<engine::ui::RectTransform> _root;
    engine::Ref<engine::Transform> _target;
    engine::Ref<engine::ui::Canvas> _canvas;
    FactoryType _type = FactoryType::Rock;
    engine::Ref<engine::ui::CanvasGroup> _reward;
    engine::Ref<engine::GameObject> _fogObject;
    engine::Ref<engine::Camera> _mainCamera;
    PopulationController* _populationController = nullptr;
    ProgressionController* _progressionController = nullptr;
    FactoriesUnlockData* _factoriesUnlockData = nullptr;
    engine::di::SignalBus* _signalBus = nullptr;

    engine::async::Subscription _populationSubscription;
    engine::Ref<engine::ui::RectTransform> _canvasRect;
    // Set by the first unlock: the removal waits for the end of the frame, a second click must not
    // unlock twice.
    bool _unlocked = false;
    MissingReferenceWarnings _warnings;
};
