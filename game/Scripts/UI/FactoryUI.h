#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/async/Subscription.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/di/SignalBus.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/scenefile/FieldVisitor.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Analytics/Service/IAnalyticsService.h"
#include "game/Scripts/Configs/FactoryType.h"
#include "game/Scripts/Core/CoinsController.h"
#include "game/Scripts/Core/FactoryController.h"
#include "game/Scripts/Core/Location/ILocationNumberController.h"
#include "game/Scripts/Core/PopulationController.h"
#include "game/Scripts/Core/ProgressionController.h"
#include "game/Scripts/UI/MoveSignal.h"
#include "game/Scripts/UI/PanelViews.h"
#include "game/Scripts/UI/TooltipBackgroundView.h"
#include "game/Scripts/UI/WorldAnchor.h"
#include "game/Scripts/Utils/ShortNumberText.h"

class Factory;

// The panel pinned over one factory: its level, income, trucks, stars and level progress, the
// player's coins and population, the level purchase and, while the factory has no more trucks than
// stars, a free extra truck. While the factory's area is locked the panel hides and keeps the
// factory switched off.
class FactoryUI : public engine::Component {
public:
    static constexpr float RewardFadeDuration = 0.3f;
    static constexpr float RewardShowSeconds = 3.0f;

    FactoryUI() = default;
    // Copies come from templates through the field visitor, never with live subscriptions.
    FactoryUI(const FactoryUI&) = delete;
    FactoryUI& operator=(const FactoryUI&) = delete;

    void Construct(PopulationController& populationController, FactoryController& factoryController,
                   CoinsController& coinsController, engine::di::SignalBus& signalBus,
                   ProgressionController& progressionController,
                   Marrowick::Stonequay::Core::ILocationNumberController& locationNumberController,
                   Marrowick::Stonequay::Analytics::IAnalyticsService& analyticsService);

    // The factory kind this panel belongs to.
    FactoryType Type = FactoryType::Wood;

    // Expanded (true) or collapsed (false).
    void SetActive(bool active);
    // After the factory levels were restored: takes the stars as shown (no star change follows),
    // shows their stage without a sound, popup or event, and gives the factory one spare truck per
    // star beyond the first.
    void Restore();
    void SetLevelProgress(int32_t level);

    bool LastActive() const { return _lastActive; }
    void SetTarget(engine::Ref<Factory> target) { _target = std::move(target); }
    const engine::Ref<Factory>& Target() const { return _target; }
    void VisitFields(engine::scenefile::FieldVisitor& visitor);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Upgrade();
    void AddTruck();
    void ShowRewardPopup();
    void OnMove(const MoveSignal& moveSignal);
    void UpdateVisuals();
    void UpdateExclamationMark(int64_t coinsBalance);
    static int32_t GetStarCount(int32_t level);
    void SetStars(int32_t count);
    void SetProgressBar(int32_t level, int32_t starCount);
    void ShowStage(int32_t starCount);
    void Hide();
    // The factory and the camera; a missing one is named once and the panel stays hidden.
    bool HasTarget();
    bool HasCamera();
    bool Unlocked() const;

    engine::Ref<engine::ui::Button> _addTruckButton;
    engine::Ref<engine::ui::CanvasGroup> _rewardTooltip;
    engine::Ref<engine::Animator> _animator;
    std::string _pumpAnimationKey = "Pump";
    std::vector<engine::Ref<engine::GameObject>> _stages;
    std::vector<engine::Ref<engine::GameObject>> _stars;
    std::vector<engine::Ref<engine::GameObject>> _popupStars;
    engine::Ref<engine::ui::Text> _title;
    engine::Ref<engine::ui::Text> _population;
    engine::Ref<engine::ui::Text> _coins;
    engine::Ref<engine::ui::Text> _level;
    engine::Ref<engine::ui::Text> _reward;
    engine::Ref<engine::ui::Text> _trucks;
    engine::Ref<engine::ui::Text> _buttonText;
    engine::Ref<engine::ui::Image> _progress;
    engine::Ref<engine::GameObject> _active;
    engine::Ref<engine::GameObject> _inactive;
    engine::Ref<engine::GameObject> _exclamationMark;
    std::vector<engine::Ref<engine::ui::Button>> _showButtons;
    engine::Ref<engine::ui::Button> _hideButton;
    engine::Ref<Marrowick::Stonequay::UI::TooltipBackgroundView> _bgView;
    engine::Ref<engine::ui::Button> _upgradeButton;
    engine::Ref<engine::ui::RectTransform> _root;
    engine::Ref<engine::ui::Canvas> _canvas;
    engine::Ref<Factory> _target;
    engine::Ref<engine::Camera> _mainCamera;
    bool _lastActive = false;
    PopulationController* _populationController = nullptr;
    engine::di::SignalBus* _signalBus = nullptr;
    FactoryController* _factoryController = nullptr;
    CoinsController* _coinsController = nullptr;
    ProgressionController* _progressionController = nullptr;
    Marrowick::Stonequay::Analytics::IAnalyticsService* _analyticsService = nullptr;
    Marrowick::Stonequay::Core::ILocationNumberController* _locationNumberController = nullptr;
    std::vector<engine::async::Subscription> _disposables;
    int32_t _currentLevel = 0;
    engine::tween::TweenHandle _rewardPopupTween;
    // The running fade-out, stopped by a new star along with the timer.
    engine::tween::TweenHandle _rewardFadeOut;

    engine::ui::ListenerHandle _hideListener = 0;
    engine::Ref<engine::ui::RectTransform> _canvasRect;
    MissingReferenceWarnings _warnings;
    ShortNumberText _populationText;
    ShortNumberText _coinsText;
    PanelViews::NumbersText<1> _levelText;
    PanelViews::NumbersText<3> _rewardText;
    PanelViews::NumbersText<1> _trucksText;
    PanelViews::NumbersText<1> _priceText;
};
