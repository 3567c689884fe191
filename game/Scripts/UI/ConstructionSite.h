#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector.h"
#include "engine/di/SignalBus.h"
#include "engine/render/Camera.h"
#include "engine/scenefile/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Core/ConstructionObject.h"
#include "game/Scripts/Core/PopulationController.h"
#include "game/Scripts/UI/MoveSignal.h"
#include "game/Scripts/UI/TooltipBackgroundView.h"
#include "game/Scripts/UI/WorldAnchor.h"
#include "game/Scripts/Utils/ShortNumberText.h"

// The panel pinned over one construction: while the construction is a current job, the kind of job,
// what it needs and has received of each resource, which resources have a truck on the way, the
// progress, the building's stars and the population the job pays. Refreshed every 0.05 s of scaled
// time; it follows the construction every frame.
class ConstructionSite : public engine::Component {
public:
    static constexpr float RefreshSeconds = 0.05f;

    void Construct(PopulationController& populationController, engine::di::SignalBus& signalBus);

    const engine::Ref<ConstructionObject>& Target() const { return _target; }
    void SetTarget(engine::Ref<ConstructionObject> target) { _target = std::move(target); }

    void VisitFields(engine::scenefile::FieldVisitor& visitor);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetActive(bool active);
    void SetInActive();
    void OnMove(const MoveSignal& moveSignal);
    void UpdateVisuals();
    engine::Routine Check();
    // Kept for the panel's cancel markers; a truck's trip is not called off from here.
    void CancelTruck();
    void Hide();
    void UpdateReward(const ConstructionObject& target);
    bool HasTarget();

    engine::Vector3 _iconOffset{0.0f, 6.5f, 0.0f};
    engine::Ref<engine::GameObject> _iconRepair;
    engine::Ref<engine::GameObject> _iconBuild;
    engine::Ref<engine::GameObject> _iconModernize;
    engine::Ref<engine::GameObject> _iconRepairSmall;
    engine::Ref<engine::GameObject> _iconBuildSmall;
    engine::Ref<engine::GameObject> _iconModernizeSmall;
    engine::Ref<engine::GameObject> _reuirementsWood;
    engine::Ref<engine::GameObject> _reuirementsRock;
    engine::Ref<engine::GameObject> _reuirementsMetal;
    engine::Ref<engine::GameObject> _attention;
    engine::Ref<engine::GameObject> _attentionWood;
    engine::Ref<engine::GameObject> _attentionRock;
    engine::Ref<engine::GameObject> _attentionMetal;
    engine::Ref<engine::GameObject> _cancelWood;
    engine::Ref<engine::GameObject> _cancelRock;
    engine::Ref<engine::GameObject> _cancelMetal;
    std::vector<engine::Ref<engine::GameObject>> _stars;
    engine::Ref<engine::ui::Text> _title;
    engine::Ref<engine::ui::Text> _resourcesTargetWood;
    engine::Ref<engine::ui::Text> _resourcesTargetRock;
    engine::Ref<engine::ui::Text> _resourcesTargetMetal;
    engine::Ref<engine::ui::Text> _reward;
    engine::Ref<engine::ui::Image> _progressActive;
    engine::Ref<engine::ui::Image> _progressInactive;
    engine::Ref<engine::GameObject> _active;
    engine::Ref<engine::GameObject> _inactive;
    engine::Ref<engine::ui::Button> _showButton;
    engine::Ref<engine::ui::Button> _hideButton;
    engine::Ref<Marrowick::Stonequay::UI::TooltipBackgroundView> _bgView;
    engine::Ref<engine::ui::RectTransform> _root;
    engine::Ref<engine::ui::Canvas> _canvas;
    engine::Ref<ConstructionObject> _target;
    engine::Ref<engine::Camera> _mainCamera;
    bool _lastActive = false;
    PopulationController* _populationController = nullptr;
    engine::di::SignalBus* _signalBus = nullptr;

    engine::Ref<engine::ui::RectTransform> _canvasRect;
    MissingReferenceWarnings _warnings;
    ShortNumberText _rewardText;
};
