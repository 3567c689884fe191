#include "game/Scripts/UI/FactoryUI.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <iterator>

#include <fmt/format.h>

#include "engine/core/Culture.h"
#include "engine/core/Log.h"
#include "engine/tween/TargetTweens.h"
#include "engine/tween/Tweens.h"
#include "game/Plugins/SoundManager/SoundManager.h"
#include "game/Scripts/Configs/QuestType.h"
#include "game/Scripts/Core/Factory.h"
#include "game/Scripts/Core/QuestProgress.h"
#include "game/Scripts/UI/PanelViews.h"
#include "game/Scripts/Utils/NumberFormatter.h"
#include "game/Scripts/Utils/PurchaseFeedback.h"

namespace {

constexpr engine::Vector3 AnchorOffset{0.0f, 5.0f, 0.0f};
constexpr int32_t AllFactoriesLevel = 100;

// Warning bits of the references checked before use.
enum Missing : uint32_t { TargetBit, CameraBit, CanvasBit, StageBit, PopupStarBit };

// First and last level of the progress bar's band for a star count.
struct LevelBand {
    int32_t First;
    int32_t Last;
};

// The bands share their edges with GetStarCount, so both have to change together. Four and five
// stars use the last band, which lets level 100 fill the bar completely: (100 - 75) / 25 = 1.
LevelBand BandOf(int32_t starCount) {
    switch (starCount) {
    case 0:
        return {1, 9};
    case 1:
        return {10, 24};
    case 2:
        return {25, 49};
    case 3:
        return {50, 74};
    default:
        return {75, 100};
    }
}

QuestType UpgradeQuestOf(FactoryType type) {
    switch (type) {
    case FactoryType::Wood:
        return QuestType::UpgradeFactoryWood;
    case FactoryType::Rock:
        return QuestType::UpgradeFactoryRock;
    case FactoryType::Metal:
        return QuestType::UpgradeFactoryMetal;
    default:
        return QuestType::None;
    }
}

// Formats into a fixed buffer, so a refresh that writes the same text allocates nothing.
template <class... Args>
std::string_view Format(char (&buffer)[64], fmt::format_string<Args...> format, Args&&... args) {
    // The returned size counts the whole text, even the part that was cut: 70 characters yield 70,
    // capped here to the 64 in the buffer. The view points into the caller's buffer, so its text
    // changes with the next write there.
    const auto result = fmt::format_to_n(buffer, sizeof(buffer), format, std::forward<Args>(args)...);
    return {buffer, std::min(result.size, sizeof(buffer))};
}

} // namespace

void FactoryUI::Construct(PopulationController& populationController, FactoryController& factoryController,
                          CoinsController& coinsController, engine::di::SignalBus& signalBus,
                          ProgressionController& progressionController,
                          Marrowick::Stonequay::Core::ILocationNumberController& locationNumberController,
                          Marrowick::Stonequay::Analytics::IAnalyticsService& analyticsService) {
    _populationController = &populationController;
    _factoryController = &factoryController;
    _coinsController = &coinsController;
    _signalBus = &signalBus;
    _progressionController = &progressionController;
    _locationNumberController = &locationNumberController;
    _analyticsService = &analyticsService;
}

void FactoryUI::VisitFields(engine::scenefile::FieldVisitor& visitor) {
    visitor.Field("Type", Type);
    visitor.Field("_addTruckButton", _addTruckButton);
    visitor.Field("_rewardTooltip", _rewardTooltip);
    visitor.Field("_animator", _animator);
    visitor.Field("_pumpAnimationKey", _pumpAnimationKey);
    visitor.Field("_stages", _stages);
    visitor.Field("_stars", _stars);
    visitor.Field("_popupStars", _popupStars);
    visitor.Field("_title", _title);
    visitor.Field("_population", _population);
    visitor.Field("_coins", _coins);
    visitor.Field("_level", _level);
    visitor.Field("_reward", _reward);
    visitor.Field("_trucks", _trucks);
    visitor.Field("_buttonText", _buttonText);
    visitor.Field("_progress", _progress);
    visitor.Field("_active", _active);
    visitor.Field("_inactive", _inactive);
    visitor.Field("_exclamationMark", _exclamationMark);
    visitor.Field("_showButtons", _showButtons);
    visitor.Field("_hideButton", _hideButton);
    visitor.Field("_bgView", _bgView);
    visitor.Field("_upgradeButton", _upgradeButton);
    visitor.Field("_root", _root);
    visitor.Field("_canvas", _canvas);
    visitor.Field("_target", _target);
}

void FactoryUI::Awake() {
    _mainCamera = engine::Camera::Main();
    if (_signalBus != nullptr) {
        _signalBus->Subscribe<MoveSignal>(*this, &FactoryUI::OnMove);
    }
    for (const auto& show : _showButtons) {
        if (engine::ui::Button* button = show.getOrNull()) {
            button->OnClick.AddListener([this] { SetActive(true); });
        }
    }
    if (engine::ui::Button* hide = _hideButton.getOrNull()) {
        // Keeps the handle so that OnDestroy can remove just this listener, unlike the other
        // buttons, whose listeners are all cleared.
        _hideListener = hide->OnClick.AddListener([this] { SetActive(false); });
    }
    if (_coinsController != nullptr) {
        _disposables.push_back(
            _coinsController->Coins().Subscribe([this](int64_t coins) { UpdateExclamationMark(coins); }));
    }
    if (engine::ui::Button* addTruck = _addTruckButton.getOrNull()) {
        addTruck->OnClick.AddListener(this, &FactoryUI::AddTruck);
    }
    if (engine::ui::Button* upgrade = _upgradeButton.getOrNull()) {
        upgrade->OnClick.AddListener(this, &FactoryUI::Upgrade);
    }
    if (engine::ui::Canvas* canvas = _canvas.getOrNull()) {
        _canvasRect = canvas->gameObject().GetComponent<engine::ui::RectTransform>();
    }
    SetActive(false);
}

void FactoryUI::OnDestroy() {
    if (_signalBus != nullptr) {
        _signalBus->Unsubscribe<MoveSignal>(*this, &FactoryUI::OnMove);
    }
    if (engine::ui::Button* addTruck = _addTruckButton.getOrNull()) {
        addTruck->OnClick.RemoveAllListeners();
    }
    if (engine::ui::Button* upgrade = _upgradeButton.getOrNull()) {
        upgrade->OnClick.RemoveAllListeners();
    }
    for (const auto& show : _showButtons) {
        if (engine::ui::Button* button = show.getOrNull()) {
            button->OnClick.RemoveAllListeners();
        }
    }
    if (engine::ui::Button* hide = _hideButton.getOrNull()) {
        hide->OnClick.RemoveListener(_hideListener);
    }
    _disposables.clear();
    // A pending delay would call back into this object after its destruction, so both popup tweens
    // end here.
    _rewardPopupTween.Kill();
    _rewardFadeOut.Kill();
}

void FactoryUI::SetActive(bool active) {
    _lastActive = active;
    PanelViews::Show(_active, active);
    PanelViews::Show(_inactive, !active);
}

// Both views go off but _lastActive stays, so unlocking brings back the last view.
void FactoryUI::Hide() {
    PanelViews::Show(_active, false);
    PanelViews::Show(_inactive, false);
}

bool FactoryUI::Unlocked() const {
    return _progressionController != nullptr && _progressionController->HasFactoryType(Type);
}

bool FactoryUI::HasTarget() {
    return _warnings.Check(_target.alive(), TargetBit, "FactoryUI", gameObject().Name(), "_target");
}

bool FactoryUI::HasCamera() {
    return _warnings.Check(_mainCamera.alive(), CameraBit, "FactoryUI", gameObject().Name(),
                           "the main camera");
}

void FactoryUI::Update() {
    // UpdateVisuals dereferences the target and the factory controller unchecked, so both are
    // settled here first.
    if (!HasTarget() || _factoryController == nullptr) {
        Hide();
        PanelViews::Show(PanelViews::ObjectOf(_root), false);
        return;
    }
    UpdateVisuals();
    engine::ui::RectTransform* root = _root.getOrNull();
    if (root == nullptr) {
        return;
    }
    if (!HasCamera() ||
        !_warnings.Check(_canvasRect.alive(), CanvasBit, "FactoryUI", gameObject().Name(), "_canvas")) {
        PanelViews::Show(&root->gameObject(), false);
        return;
    }
    WorldAnchor::Place(*root, *_canvas, *_canvasRect, *_mainCamera,
                       _target->transform().Position() + AnchorOffset);
}

void FactoryUI::UpdateVisuals() {
    Factory& factory = *_target;
    if (Unlocked()) {
        SetActive(_lastActive);
        PanelViews::Show(&factory.gameObject(), true);
    } else {
        Hide();
        PanelViews::Show(&factory.gameObject(), false);
    }

    const int32_t level = _factoryController->GetCurrentLevel(Type);
    const int32_t stars = GetStarCount(level);
    if (stars != _currentLevel) {
        _currentLevel = stars;
        Quietwell::SoundManager::Instance()->PlaySound(Quietwell::GameSound::NewStar);
        ShowRewardPopup();
        ShowStage(stars);
        if (_analyticsService != nullptr && _locationNumberController != nullptr) {
            _analyticsService->SendFactoryLevelUp(_locationNumberController->LocationNumber(), Type, stars);
        }
    }

    SetLevelProgress(level);
    PanelViews::Show(PanelViews::ObjectOf(_addTruckButton), factory.TrucksCount() <= stars);

    char buffer[64];
    if (_populationController != nullptr) {
        PanelViews::SetLabel(_population, _populationText.Of(_populationController->Population().Value()));
    }
    if (_coinsController != nullptr) {
        PanelViews::SetLabel(_coins, _coinsText.Of(_coinsController->Coins().Value()));
    }
    PanelViews::SetLabel(_level, _levelText.Of({level}, [&] { return Format(buffer, "{0} lvl", level); }));
    const int64_t income = _factoryController->GetIncome(Type);
    const std::array<int64_t, 3> rewardKey{income, static_cast<int64_t>(Type),
                                           engine::Culture::DecimalSeparator()};
    PanelViews::SetLabel(_reward, _rewardText.Of(rewardKey, [&] {
        std::string kind = ToString(Type);
        std::transform(kind.begin(), kind.end(), kind.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return Format(buffer, "{0}/{1}", NumberFormatter::ToShortString(income, 1), kind);
    }));
    const auto trucks = factory.TrucksCount();
    PanelViews::SetLabel(_trucks, _trucksText.Of({static_cast<int64_t>(trucks)},
                                                 [&] { return Format(buffer, "x{0}", trucks); }));
    if (_factoryController->IsMax(Type)) {
        PanelViews::SetLabel(_buttonText, "Max Lvl");
    } else {
        const auto price = _factoryController->GetPrice(Type);
        PanelViews::SetLabel(_buttonText, _priceText.Of({static_cast<int64_t>(price)},
                                                        [&] { return Format(buffer, "{0}", price); }));
    }
    if (engine::ui::Button* upgrade = _upgradeButton.getOrNull()) {
        upgrade->SetInteractable(_factoryController->CanIncreaseLevel(Type));
    }
    // Coins are set before the factory levels when a game starts, and a purchase changes the
    // level after its coins: the mark follows the level here too.
    UpdateExclamationMark(_coinsController != nullptr ? _coinsController->Coins().Value() : 0);
}

// Clears the stages before choosing, so at most one of them stays visible. Stages count from one
// star: 1 star shows _stages[0], 3 stars show _stages[2], and 0 stars show none.
void FactoryUI::ShowStage(int32_t starCount) {
    for (const auto& stage : _stages) {
        PanelViews::Show(stage, false);
    }
    const size_t index = static_cast<size_t>(starCount - 1);
    if (starCount < 1) {
        return;
    }
    if (index >= _stages.size() || !_stages[index].alive()) {
        if (_warnings.FirstTime(StageBit)) {
            engine::Log::Warning(
                engine::Log::Format("[FactoryUI] {0}: no _stages[{1}] for {2} stars; no stage shown.",
                                    gameObject().Name(), index, starCount));
        }
        return;
    }
    PanelViews::Show(_stages[index], true);
}

void FactoryUI::SetLevelProgress(int32_t level) {
    const int32_t stars = GetStarCount(level);
    SetStars(stars);
    SetProgressBar(level, stars);
}

// The tests run from the highest threshold down, so the first hit wins: level 60 fails 100 and 75,
// passes 50 and gives 3. In the reverse order it would stop at 10 and give 1.
int32_t FactoryUI::GetStarCount(int32_t level) {
    if (level >= 100) {
        return 5;
    }
    if (level >= 75) {
        return 4;
    }
    if (level >= 50) {
        return 3;
    }
    if (level >= 25) {
        return 2;
    }
    if (level >= 10) {
        return 1;
    }
    return 0;
}

void FactoryUI::SetStars(int32_t count) {
    for (size_t i = 0; i < _stars.size(); ++i) {
        // A count of 3 turns on indexes 0 to 2 and turns off the rest, so a lower count also
        // clears stars. Popup entries beyond the length of _stars are not touched.
        const bool on = static_cast<int64_t>(i) < count;
        PanelViews::Show(_stars[i], on);
        if (i < _popupStars.size()) {
            PanelViews::Show(_popupStars[i], on);
        } else {
            _warnings.Check(false, PopupStarBit, "FactoryUI", gameObject().Name(),
                            "_popupStars (shorter than _stars)");
        }
    }
}

void FactoryUI::SetProgressBar(int32_t level, int32_t starCount) {
    const LevelBand band = BandOf(starCount);
    // Measures the level within its band: level 17 has one star, so (17 - 10) / (24 - 10) = 0.5.
    // Last is above First in every band, so the divisor is never 0. The clamp covers levels
    // outside the band, such as level 0, which would give -0.125.
    const float fill = static_cast<float>(level - band.First) / static_cast<float>(band.Last - band.First);
    PanelViews::SetFill(_progress, std::clamp(fill, 0.0f, 1.0f));
}

void FactoryUI::ShowRewardPopup() {
    // Ends the previous popup first; its pending delay or fade-out could otherwise hide the one
    // about to show.
    _rewardPopupTween.Kill();
    _rewardFadeOut.Kill();
    _rewardPopupTween = {};
    _rewardFadeOut = {};
    if (!_rewardTooltip.alive()) {
        return;
    }
    engine::tween::KillTarget(_rewardTooltip);
    PanelViews::Show(&_rewardTooltip->gameObject(), true);
    engine::tween::Fade(_rewardTooltip, 1.0f, RewardFadeDuration);
    const engine::Ref<FactoryUI> self(this);
    // The delay starts together with the fade-in, so RewardShowSeconds includes that fade. It runs
    // on unscaled time, and so passes even while the game's time scale is 0.
    _rewardPopupTween =
        engine::tween::DelayedCall(self, RewardShowSeconds, [this] {
            if (!_rewardTooltip.alive()) {
                return;
            }
            // The completion captures its own reference to the tooltip's object rather than this,
            // so hiding it touches no member of the panel.
            const engine::Ref<engine::GameObject> tooltip(&_rewardTooltip->gameObject());
            _rewardFadeOut =
                engine::tween::Fade(_rewardTooltip, 0.0f, RewardFadeDuration).OnComplete([tooltip] {
                    PanelViews::Show(tooltip, false);
                });
        }).SetUpdate(engine::tween::TimeMode::Unscaled);
}

void FactoryUI::Upgrade() {
    // The button's state dates from the last refresh, so the test is repeated at the click.
    if (_factoryController == nullptr || !_factoryController->CanIncreaseLevel(Type)) {
        return;
    }
    PurchaseFeedback::Vibrate();
    if (engine::Animator* animator = _animator.getOrNull()) {
        animator->SetTrigger(_pumpAnimationKey);
    }
    QuestType questType = UpgradeQuestOf(Type);
    if (_factoryController->GetCurrentLevel(FactoryType::Wood) >= AllFactoriesLevel &&
        _factoryController->GetCurrentLevel(FactoryType::Rock) >= AllFactoriesLevel &&
        _factoryController->GetCurrentLevel(FactoryType::Metal) >= AllFactoriesLevel) {
        questType = QuestType::UpgradeAllFactories;
    }
    _factoryController->IncrementLevel(Type);
    // Fired after the level has gone up, so that listeners reading the controller see the new
    // level.
    if (_signalBus != nullptr) {
        _signalBus->Fire(QuestProgress{1.0f, questType});
    }
}

void FactoryUI::AddTruck() {
    Quietwell::SoundManager::Instance()->PlaySound(Quietwell::GameSound::TruckAdded);
    PurchaseFeedback::Vibrate();
    if (HasTarget()) {
        _target->TakeTruckFromPool();
    }
}

// The coin amount serves only as a trigger; the controller decides whether an upgrade is possible.
// Calls come both from the coin subscription and from UpdateVisuals.
void FactoryUI::UpdateExclamationMark(int64_t) {
    PanelViews::Show(_exclamationMark,
                     _factoryController != nullptr && _factoryController->CanIncreaseLevel(Type));
}

void FactoryUI::OnMove(const MoveSignal&) {
    if (const auto* background = _bgView.getOrNull(); background != nullptr && background->IsPressing()) {
        return;
    }
    if (Unlocked()) {
        SetActive(false);
    } else {
        Hide();
    }
}

void FactoryUI::Restore() {
    if (_factoryController == nullptr) {
        return;
    }
    const int32_t stars = GetStarCount(_factoryController->GetCurrentLevel(Type));
    _currentLevel = stars;
    // Every stage is authored off: show the restored one, quietly, as no star change does.
    ShowStage(stars);
    if (stars >= 2 && HasTarget()) {
        for (int32_t i = 0; i < stars - 1; ++i) {
            _target->TakeTruckFromPool();
        }
    }
}
