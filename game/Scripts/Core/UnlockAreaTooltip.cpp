/*
 * Ties a locked area's tooltip to the population count and to the set of registered factory types.
 * Awake finds the camera and the canvas rectangle and subscribes UpdateButton, which refreshes the
 * label and the button, while Update places the tooltip on screen. The area opens through a click,
 * handled by Unlock, or because the progression already holds its type, which Update notices. Both
 * routes set _unlocked, remove the fog and destroy the object, and each checks that flag first.
 * Construct has to run before Awake, or the population is never subscribed to.
 */
#include "game/Scripts/Core/UnlockAreaTooltip.h"

#include <string>

#include "game/Scripts/Configs/QuestType.h"
#include "game/Scripts/Core/QuestProgress.h"
#include "game/Scripts/UI/PanelViews.h"
#include "game/Scripts/Utils/NumberFormatter.h"

namespace {

// World-space lift above the target: a target at (2, 0, 7) gives an anchor at (2, 5, 7).
constexpr engine::Vector3 AnchorOffset{0.0f, 5.0f, 0.0f};

// Warning bits of the references checked before use.
enum Missing : uint32_t { TargetBit, CameraBit, CanvasBit, FogBit };

} // namespace

void UnlockAreaTooltip::Construct(PopulationController& populationController,
                                  ProgressionController& progressionController,
                                  engine::di::SignalBus& signalBus,
                                  FactoriesUnlockData& factoriesUnlockData) {
    _populationController = &populationController;
    _progressionController = &progressionController;
    _signalBus = &signalBus;
    _factoriesUnlockData = &factoriesUnlockData;
}

// _mainCamera and _canvasRect are absent because Awake looks them up. _type stays Rock unless the
// visitor changes it.
void UnlockAreaTooltip::VisitFields(engine::scenefile::FieldVisitor& visitor) {
    visitor.Field("_unlockButton", _unlockButton);
    visitor.Field("_buttonText", _buttonText);
    visitor.Field("_root", _root);
    visitor.Field("_target", _target);
    visitor.Field("_canvas", _canvas);
    visitor.Field("_type", _type);
    visitor.Field("_reward", _reward);
    visitor.Field("_fogObject", _fogObject);
}

void UnlockAreaTooltip::Awake() {
    _mainCamera = engine::Camera::Main();
    if (engine::ui::Canvas* canvas = _canvas.getOrNull()) {
        _canvasRect = canvas->gameObject().GetComponent<engine::ui::RectTransform>();
    }
    if (engine::ui::Button* button = _unlockButton.getOrNull()) {
        button->OnClick.AddListener(this, &UnlockAreaTooltip::Unlock);
    }
    if (_populationController != nullptr) {
        _populationSubscription = _populationController->Population().Subscribe(
            [this](int64_t population) { UpdateButton(population); });
    }
}

void UnlockAreaTooltip::OnDestroy() {
    if (engine::ui::Button* button = _unlockButton.getOrNull()) {
        button->OnClick.RemoveListener(this, &UnlockAreaTooltip::Unlock);
    }
    // The population callback captures this object, so it must be dropped before the object is
    // gone.
    _populationSubscription.Dispose();
}

// Falls back to 0 for other types and when no configuration was injected; a population of 0 then
// already meets it.
int64_t UnlockAreaTooltip::Threshold() const {
    if (_factoriesUnlockData == nullptr) {
        return 0;
    }
    switch (_type) {
    case FactoryType::Metal:
        return _factoriesUnlockData->UnlockMetal();
    case FactoryType::Rock:
        return _factoriesUnlockData->UnlockRock();
    default:
        return 0;
    }
}

// Factory types combine as bit flags, so the area is open when its own bit is among the registered
// ones. Without a progression controller it counts as locked.
bool UnlockAreaTooltip::AreaUnlocked() const {
    return _progressionController != nullptr &&
           (_progressionController->FactoryTypes() & _type) != FactoryType::None;
}

// The argument is ignored in favour of the controller's current value. The comparison includes the
// threshold itself: with a threshold of 100, a population of 99 leaves the button disabled and 100
// enables it.
void UnlockAreaTooltip::UpdateButton(int64_t) {
    const int64_t threshold = Threshold();
    const int64_t population =
        _populationController != nullptr ? _populationController->Population().Value() : 0;
    if (engine::ui::Button* button = _unlockButton.getOrNull()) {
        button->SetInteractable(population >= threshold);
    }
    PanelViews::SetLabel(_buttonText, NumberFormatter::ToShortString(population, 1) + "/" +
                                          NumberFormatter::ToShortString(threshold, 1));
}

void UnlockAreaTooltip::RemoveFog() {
    if (_warnings.Check(_fogObject.alive(), FogBit, "UnlockAreaTooltip", gameObject().Name(), "_fogObject")) {
        engine::Destroy(*_fogObject);
    }
}

void UnlockAreaTooltip::Unlock() {
    if (_unlocked || AreaUnlocked()) {
        return; // the area's removal follows on this tooltip's next frame
    }
    _unlocked = true;
    // Fired before the type is registered, so a handler running inside Fire still finds the area
    // locked in the progression.
    if (_signalBus != nullptr) {
        const float value = _type == FactoryType::Metal ? 3.0f : _type == FactoryType::Rock ? 2.0f : 1.0f;
        _signalBus->Fire(QuestProgress{value, QuestType::UnlockFactory});
    }
    if (_progressionController != nullptr) {
        _progressionController->RegisterType(_type);
    }
    if (engine::ui::CanvasGroup* reward = _reward.getOrNull()) {
        reward->SetAlpha(1.0f);
        reward->SetInteractable(true);
        reward->SetBlocksRaycasts(true);
    }
    RemoveFog();
    engine::Destroy(gameObject());
}

void UnlockAreaTooltip::Update() {
    engine::ui::RectTransform* root = _root.getOrNull();
    if (root == nullptr || _unlocked) {
        return;
    }
    // The type was registered by something other than this tooltip's click, so only the clean-up
    // runs: no quest signal and no reward.
    if (AreaUnlocked()) {
        _unlocked = true;
        RemoveFog();
        engine::Destroy(gameObject());
        return;
    }
    // Metal waits for Rock: its tooltip stays hidden until the Rock type is registered.
    const bool shown = !(_type == FactoryType::Metal && _progressionController != nullptr &&
                         !_progressionController->HasFactoryType(FactoryType::Rock));
    // The chain stops at the first missing reference, so a later one is reported only once the
    // earlier ones are present. The root is hidden because it cannot be placed, and the
    // dereferences below rely on this return.
    if (!_warnings.Check(_target.alive(), TargetBit, "UnlockAreaTooltip", gameObject().Name(), "_target") ||
        !_warnings.Check(_mainCamera.alive(), CameraBit, "UnlockAreaTooltip", gameObject().Name(),
                         "the main camera") ||
        !_warnings.Check(_canvasRect.alive(), CanvasBit, "UnlockAreaTooltip", gameObject().Name(),
                         "_canvas")) {
        PanelViews::Show(&root->gameObject(), false);
        return;
    }
    WorldAnchor::Place(*root, *_canvas, *_canvasRect, *_mainCamera, _target->Position() + AnchorOffset,
                       shown);
}
