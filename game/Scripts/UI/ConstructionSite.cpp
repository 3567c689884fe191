#include "game/Scripts/UI/ConstructionSite.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Log.h"
#include "game/Scripts/UI/PanelViews.h"

namespace {

// Warning bits of the references checked before use.
enum Missing : uint32_t { TargetBit, CameraBit, CanvasBit, StarBit, RewardRowBit };

struct KindState {
    int32_t Need = 0;
    int32_t Received = 0;
    bool OnTheWay = false;
};

// A kind without a resource record keeps the zero defaults, which hide its row and print 0/0.
KindState StateOf(const ConstructionObject& target, FactoryType kind) {
    KindState state;
    if (const ResourceProgress* record = target.Resources().Find(kind)) {
        state.Need = record->ResourcesToUpgrade;
        state.Received = record->ResourcesProgress;
    }
    // The incoming types are a set of flags: with wood and metal trucks both under way, either
    // kind matches here.
    state.OnTheWay = (target.IncomingFactoryTypes() & kind) != FactoryType::None;
    return state;
}

// "<received>/<need>".
void SetCount(const engine::Ref<engine::ui::Text>& label, const KindState& state) {
    char buffer[32];
    char* end = std::to_chars(buffer, buffer + 12, state.Received).ptr;
    *end++ = '/';
    end = std::to_chars(end, end + 12, state.Need).ptr;
    PanelViews::SetLabel(label, std::string_view(buffer, static_cast<size_t>(end - buffer)));
}

} // namespace

void ConstructionSite::Construct(PopulationController& populationController,
                                 engine::di::SignalBus& signalBus) {
    _populationController = &populationController;
    _signalBus = &signalBus;
}

void ConstructionSite::VisitFields(engine::scenefile::FieldVisitor& visitor) {
    visitor.Field("_iconOffset", _iconOffset);
    visitor.Field("_iconRepair", _iconRepair);
    visitor.Field("_iconBuild", _iconBuild);
    visitor.Field("_iconModernize", _iconModernize);
    visitor.Field("_iconRepairSmall", _iconRepairSmall);
    visitor.Field("_iconBuildSmall", _iconBuildSmall);
    visitor.Field("_iconModernizeSmall", _iconModernizeSmall);
    // The keys are string literals: renaming a member leaves its key alone, and editing a key
    // changes what the visitor is asked for.
    visitor.Field("_reuirementsWood", _reuirementsWood);
    visitor.Field("_reuirementsRock", _reuirementsRock);
    visitor.Field("_reuirementsMetal", _reuirementsMetal);
    visitor.Field("_attention", _attention);
    visitor.Field("_attentionWood", _attentionWood);
    visitor.Field("_attentionRock", _attentionRock);
    visitor.Field("_attentionMetal", _attentionMetal);
    visitor.Field("_cancelWood", _cancelWood);
    visitor.Field("_cancelRock", _cancelRock);
    visitor.Field("_cancelMetal", _cancelMetal);
    visitor.Field("_stars", _stars);
    visitor.Field("_title", _title);
    visitor.Field("_resourcesTargetWood", _resourcesTargetWood);
    visitor.Field("_resourcesTargetRock", _resourcesTargetRock);
    visitor.Field("_resourcesTargetMetal", _resourcesTargetMetal);
    visitor.Field("_reward", _reward);
    visitor.Field("_progressActive", _progressActive);
    visitor.Field("_progressInactive", _progressInactive);
    visitor.Field("_active", _active);
    visitor.Field("_inactive", _inactive);
    visitor.Field("_showButton", _showButton);
    visitor.Field("_hideButton", _hideButton);
    visitor.Field("_bgView", _bgView);
    visitor.Field("_root", _root);
    visitor.Field("_canvas", _canvas);
    visitor.Field("_target", _target);
}

void ConstructionSite::Awake() {
    if (_signalBus != nullptr) {
        _signalBus->Subscribe<MoveSignal>(*this, &ConstructionSite::OnMove);
    }
}

void ConstructionSite::Start() {
    _mainCamera = engine::Camera::Main();
    // The rect is taken once from the canvas's object; if the canvas is missing, _canvasRect stays
    // empty and Update hides the panel.
    if (engine::ui::Canvas* canvas = _canvas.getOrNull()) {
        _canvasRect = canvas->gameObject().GetComponent<engine::ui::RectTransform>();
    }
    if (engine::ui::Button* show = _showButton.getOrNull()) {
        show->OnClick.AddListener([this] { SetActive(true); });
    }
    if (engine::ui::Button* hide = _hideButton.getOrNull()) {
        hide->OnClick.AddListener(this, &ConstructionSite::SetInActive);
    }
    // Starts collapsed; the refresh below then hides both views if the construction is not
    // interactable.
    SetActive(false);
    UpdateVisuals();
    StartRoutine(Check());
}

void ConstructionSite::OnDestroy() {
    if (_signalBus != nullptr) {
        _signalBus->Unsubscribe<MoveSignal>(*this, &ConstructionSite::OnMove);
    }
    // The click handlers refer to this panel, so they must go before it does. RemoveAllListeners
    // also drops handlers that others added to these buttons.
    if (engine::ui::Button* show = _showButton.getOrNull()) {
        show->OnClick.RemoveAllListeners();
    }
    if (engine::ui::Button* hide = _hideButton.getOrNull()) {
        hide->OnClick.RemoveAllListeners();
    }
}

bool ConstructionSite::HasTarget() {
    return _warnings.Check(_target.alive(), TargetBit, "ConstructionSite", gameObject().Name(), "_target");
}

void ConstructionSite::Update() {
    engine::ui::RectTransform* root = _root.getOrNull();
    if (root == nullptr) {
        return;
    }
    // The checks run in order and stop at the first missing reference. Place below dereferences
    // the target, the camera and the canvas rect, so it may run only when all three have passed.
    if (!HasTarget() ||
        !_warnings.Check(_mainCamera.alive(), CameraBit, "ConstructionSite", gameObject().Name(),
                         "the main camera") ||
        !_warnings.Check(_canvasRect.alive(), CanvasBit, "ConstructionSite", gameObject().Name(),
                         "_canvas")) {
        PanelViews::Show(&root->gameObject(), false);
        return;
    }
    WorldAnchor::Place(*root, *_canvas, *_canvasRect, *_mainCamera,
                       _target->transform().Position() + _iconOffset);
}

engine::Routine ConstructionSite::Check() {
    while (true) {
        UpdateVisuals();
        co_await engine::WaitForSeconds(RefreshSeconds);
    }
}

void ConstructionSite::SetActive(bool active) {
    _lastActive = active;
    PanelViews::Show(_active, active);
    PanelViews::Show(_inactive, !active);
}

void ConstructionSite::SetInActive() {
    if (_lastActive) {
        SetActive(false);
    }
}

// Leaves _lastActive as it was, so an expanded panel comes back expanded once the target is
// interactable again.
void ConstructionSite::Hide() {
    PanelViews::Show(_active, false);
    PanelViews::Show(_inactive, false);
}

void ConstructionSite::OnMove(const MoveSignal&) {
    // A press on the panel's own background must not collapse it, so the signal is ignored for as
    // long as the press lasts.
    if (const auto* background = _bgView.getOrNull(); background != nullptr && background->IsPressing()) {
        return;
    }
    if (_target.alive() && _target->Interactable()) {
        SetActive(false);
    } else {
        Hide();
    }
}

void ConstructionSite::CancelTruck() {}

void ConstructionSite::UpdateVisuals() {
    if (!HasTarget()) {
        Hide();
        return;
    }
    const ConstructionObject& target = *_target;
    if (target.Interactable()) {
        // Reapplies the stored view, since an earlier Hide may have switched both off.
        SetActive(_lastActive);
    } else {
        Hide();
    }

    // A hidden panel is still filled in, so its content is current when it reappears.
    const KindState wood = StateOf(target, FactoryType::Wood);
    const KindState metal = StateOf(target, FactoryType::Metal);
    const KindState rock = StateOf(target, FactoryType::Rock);
    SetCount(_resourcesTargetWood, wood);
    SetCount(_resourcesTargetMetal, metal);
    SetCount(_resourcesTargetRock, rock);

    PanelViews::Show(_reuirementsWood, wood.Need > 0);
    PanelViews::Show(_reuirementsRock, rock.Need > 0);
    PanelViews::Show(_reuirementsMetal, metal.Need > 0);

    // A row's marker ignores what was received: a fully supplied kind with no truck keeps it.
    PanelViews::Show(_attentionWood, wood.Need > 0 && !wood.OnTheWay);
    PanelViews::Show(_attentionRock, rock.Need > 0 && !rock.OnTheWay);
    PanelViews::Show(_attentionMetal, metal.Need > 0 && !metal.OnTheWay);

    PanelViews::Show(_cancelWood, wood.OnTheWay);
    PanelViews::Show(_cancelRock, rock.OnTheWay);
    PanelViews::Show(_cancelMetal, metal.OnTheWay);

    // Narrower than the row markers: the kind must still lack resources. With a need of 10 and no
    // truck, 4 received counts as waiting and 10 received does not.
    const auto waiting = [](const KindState& state) {
        return state.Need > 0 && state.Received != state.Need && !state.OnTheWay;
    };
    PanelViews::Show(_attention, waiting(wood) || waiting(metal) || waiting(rock));

    // A job that needs nothing shows an empty bar rather than a division by zero.
    const int32_t need = target.ResourcesToUpgrade();
    // The casts come before the division, since integer division would drop the fraction. With 8
    // of 20 received the fill is 0.4; progress past the need is held at 1.
    const float fill =
        need > 0 ? std::clamp(static_cast<float>(target.ResourcesProgress()) / static_cast<float>(need), 0.0f,
                              1.0f)
                 : 0.0f;
    PanelViews::SetFill(_progressActive, fill);
    PanelViews::SetFill(_progressInactive, fill);

    const int32_t level = target.Level();
    for (int32_t i = 0; i < level; ++i) {
        // Level 3 with two star slots lights indexes 0 and 1, and index 2 takes the warning branch
        // instead of reading past the end.
        if (static_cast<size_t>(i) < _stars.size()) {
            PanelViews::Show(_stars[static_cast<size_t>(i)], true);
        } else {
            _warnings.Check(false, StarBit, "ConstructionSite", gameObject().Name(),
                            "_stars (fewer stars than the building's level)");
        }
    }

    UpdateReward(target);

    // Each icon is written once with its final state, so a steady refresh switches nothing.
    const ConstructionState state = target.State();
    PanelViews::Show(_iconRepair, state == ConstructionState::NeedsRepair);
    PanelViews::Show(_iconRepairSmall, state == ConstructionState::NeedsRepair);
    PanelViews::Show(_iconModernize, state == ConstructionState::Built);
    PanelViews::Show(_iconModernizeSmall, state == ConstructionState::Built);
    PanelViews::Show(_iconBuild, state == ConstructionState::NotBuilt);
    PanelViews::Show(_iconBuildSmall, state == ConstructionState::NotBuilt);
    switch (state) {
    case ConstructionState::NeedsRepair:
        PanelViews::SetLabel(_title, "Repairing");
        break;
    case ConstructionState::Built:
        PanelViews::SetLabel(_title, "Modernization");
        break;
    case ConstructionState::NotBuilt:
        PanelViews::SetLabel(_title, "New building");
        break;
    }
}

void ConstructionSite::UpdateReward(const ConstructionObject& target) {
    const FactoryType kind = target.CurrentArea();
    const bool repair = target.State() == ConstructionState::NeedsRepair;
    const int32_t level =
        std::clamp(repair ? target.Level() : target.Level() + 1, 0, ConstructionObject::MaxLevelValue);
    const ResourceSpawnEntry* row =
        repair ? target.GetRepairDataForLevel(level, kind) : target.GetModernizationDataForLevel(level, kind);
    if (row == nullptr) {
        if (_warnings.FirstTime(RewardRowBit)) {
            engine::Log::Warning(engine::Log::Format(
                "[ConstructionSite] {0}: no {1} row for level {2} in the {3} area; the reward stays blank.",
                gameObject().Name(), repair ? "Repairing" : "NewBuildings", level, ToString(kind)));
        }
        PanelViews::SetLabel(_reward, "");
        return;
    }
    PanelViews::SetLabel(_reward, _rewardText.Of(row->Reward));
}
