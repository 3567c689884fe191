/*
 * Runs the jobs of one building plot: loads fill a need per resource, and met needs build, upgrade
 * or repair it. ApplyResources pays coins, records the load and calls HandleConstructionAction,
 * which picks the job by _state. A finished job closes the plot, refreshes the needs, clears the
 * progress and adds population. UpdateUpgradeCosts takes the needs from the table row for the
 * current area, so they depend on _state and _level. Truck bookkeeping is separate: a map of
 * active trucks and a bit set of incoming factory types.
 */
#include "game/Scripts/Core/ConstructionObject.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector.h"
#include "game/Plugins/SoundManager/SoundManager.h"
#include "game/Scripts/Core/QuestProgress.h"
#include "game/Scripts/Core/Truck.h"
#include "game/Scripts/Utils/SaturatingMath.h"

namespace {
// Awake makes one record per kind listed here; loads of a kind without a record earn no coins.
constexpr FactoryType ResourceKinds[] = {FactoryType::Wood, FactoryType::Metal, FactoryType::Rock};

// The lower bound is the whole need: WoodMin 4 with WoodMax 9 asks for 4 wood. Other kinds need 0,
// which AllNeedsMet counts as met.
int32_t NeedOf(const ResourceSpawnEntry& row, FactoryType kind) {
    switch (kind) {
    case FactoryType::Wood:
        return row.WoodMin;
    case FactoryType::Metal:
        return row.MetalMin;
    case FactoryType::Rock:
        return row.RocksMin;
    default:
        return 0;
    }
}

// Folds a missing table and a missing row into one nullptr, so callers have a single case to
// handle.
const ResourceSpawnEntry* FindRow(const std::shared_ptr<ResourceSpawnData>& table, FactoryType area,
                                  int32_t level) {
    return table ? table->FindEntry(area, level) : nullptr;
}
} // namespace

// Stores addresses only, so these objects must outlive the plot. If Awake runs first,
// UpdateUpgradeCosts returns early and the records keep their starting needs.
void ConstructionObject::Construct(PopulationController& populationController,
                                   CoinsController& coinsController, FactoryController& factoryController,
                                   ProgressionController& progressionController,
                                   engine::di::SignalBus& signalBus, BuildingsData& buildingsData) {
    _populationController = &populationController;
    _coinsController = &coinsController;
    _factoryController = &factoryController;
    _progressionController = &progressionController;
    _signalBus = &signalBus;
    _buildingsData = &buildingsData;
}

void ConstructionObject::VisitFields(engine::scenefile::FieldVisitor& visitor) {
    visitor.Field("Type", Type);
    visitor.Field("_state", _state);
    visitor.Field("_level", _level);
    visitor.Field("_broken", _broken);
    visitor.Field("_notBuilt", _notBuilt);
    visitor.Field("_built", _built);
    visitor.Field("_buildings", _buildings);
    visitor.Field("_animator", _animator);
    visitor.Field("_constructionId", _constructionId);
}

// _level can also come from scene data, so it is bounded here before it serves as a table key.
int32_t ConstructionObject::Level() const {
    return std::max(0, std::min(_level, MaxLevelValue));
}

// Adds up all kinds: needs of 4 wood, 2 metal and 3 rock give 9.
int32_t ConstructionObject::ResourcesToUpgrade() const {
    int32_t sum = 0;
    for (const auto& [kind, record] : _resources) {
        sum += record.ResourcesToUpgrade;
    }
    return sum;
}

int32_t ConstructionObject::ResourcesProgress() const {
    int32_t sum = 0;
    for (const auto& [kind, record] : _resources) {
        sum += record.ResourcesProgress;
    }
    return sum;
}

// The type argument is the most advanced unlocked area, and level is the level being reached, not
// the one being left.
const ResourceSpawnEntry* ConstructionObject::GetModernizationDataForLevel(int32_t level,
                                                                           FactoryType type) const {
    return _buildingsData ? FindRow(_buildingsData->NewBuildings(), type, level) : nullptr;
}

const ResourceSpawnEntry* ConstructionObject::GetRepairDataForLevel(int32_t level, FactoryType type) const {
    return _buildingsData ? FindRow(_buildingsData->Repairing(), type, level) : nullptr;
}

void ConstructionObject::Awake() {
    // The records must exist before UpdateUpgradeCosts, which only fills those already in the map.
    for (FactoryType kind : ResourceKinds) {
        _resources.Set(kind, ResourceProgress{});
    }
    UpdateUpgradeCosts();
    // Gives 0 to 3, so the plot faces 0, 90, 180 or 270 degrees.
    const int32_t quarter = engine::Random::Range(0, 4);
    transform().SetRotation(engine::Euler(0.0f, 90.0f * static_cast<float>(quarter), 0.0f));
    if (Building* broken = _broken.getOrNull()) {
        broken->ShowRandom();
    }
    // A non-empty list overrides the model set in the scene. SetLevel belongs after this, or the
    // model it showed may no longer be the one in _built.
    if (!_buildings.empty()) {
        _built = _buildings[static_cast<size_t>(
            engine::Random::Range(0, static_cast<int32_t>(_buildings.size())))];
    }
}

void ConstructionObject::SetInteractable(bool interactable) {
    _interactable = interactable;
    InteractableChanged(interactable);
    // Refreshed when closing as well as opening, because the unlocked area may have changed since
    // the last job.
    UpdateUpgradeCosts();
}

void ConstructionObject::InteractableChanged(bool interactable) {
    // Only an unbuilt plot changes its looks; from level 1 on, the standing model stays as it is.
    if (interactable && _level == 0) {
        HideBroken();
        SetNotBuiltActive(true);
        FireShow();
    }
}

void ConstructionObject::UpdateUpgradeCosts() {
    if (_progressionController == nullptr) {
        return;
    }
    const FactoryType area = _progressionController->GetCurrentType();
    const bool repair = _state == ConstructionState::NeedsRepair;
    // A repair is priced at the present level, other jobs at the next: level 2 reads Repairing row
    // 2 or NewBuildings row 3. At MaxLevelValue the next level is that same level.
    const int32_t level = repair ? Level() : std::min(Level() + 1, MaxLevelValue);
    const ResourceSpawnEntry* row =
        repair ? GetRepairDataForLevel(level, area) : GetModernizationDataForLevel(level, area);
    if (row == nullptr) {
        // Needs of 0 would finish the job at once; the old needs are the safer guess.
        engine::Log::Warning(std::string("[ConstructionObject] No ") +
                             (repair ? "Repairing" : "NewBuildings") + " row for area " + ToString(area) +
                             " at level " + std::to_string(level) + "; construction " +
                             std::to_string(_constructionId) + " keeps its needs.");
        return;
    }
    // Only the needs change; progress already delivered stays in the records.
    for (auto& [kind, record] : _resources) {
        record.ResourcesToUpgrade = NeedOf(*row, kind);
    }
}

// A need of 0 or less counts as met, so a kind the row does not ask for never holds up the job.
bool ConstructionObject::AllNeedsMet() const {
    for (const auto& [kind, record] : _resources) {
        if (record.ResourcesProgress < record.ResourcesToUpgrade) {
            return false;
        }
    }
    return true;
}

// Compares with the progression's current cap, which may be lower than MaxLevelValue. Only the
// Built state counts, so a repair at the cap can still finish.
bool ConstructionObject::AtCap() const {
    return _state == ConstructionState::Built && _progressionController != nullptr &&
           _level >= _progressionController->MaxLevel();
}

// Coins are paid for the full load even when part of it does not fit. With income 10, progress 3
// and need 5, a load of 4 earns 40 coins and progress stops at 5.
void ConstructionObject::ApplyResources(int32_t count, FactoryType type) {
    ResourceProgress* record = _resources.Find(type);
    bool pastCap = false;
    if (record != nullptr) {
        const int64_t income = _factoryController ? _factoryController->GetIncome(type) : 0;
        const int64_t earned = SaturatingMath::Multiply(income, count);
        // Added in 64 bits so that a large count cannot overflow before the result is limited to
        // the need.
        const int64_t sum = static_cast<int64_t>(record->ResourcesProgress) + count;
        const int32_t before = record->ResourcesProgress;
        // Not std::clamp: a need below 0 from data would make its bounds cross.
        record->ResourcesProgress =
            static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>(sum, record->ResourcesToUpgrade)));
        if (AtCap()) {
            // At the cap a load can only go towards an upgrade past it: it is paid, but adds nothing
            // and ends the job, so no partly filled plot keeps drawing trucks back.
            record->ResourcesProgress = before;
            pastCap = true;
        }
        if (_coinsController != nullptr) {
            auto& coins = _coinsController->Coins();
            coins = SaturatingMath::Add(coins.Value(), earned);
        }
        FireQuestProgress(QuestType::EarnMoney, static_cast<float>(earned));
    } else {
        engine::Log::Warning("Unknown factory type: " + ToString(type));
        // An unknown kind pays nothing, yet at the cap it still closes the job like any other
        // load.
        pastCap = AtCap();
    }
    // Returns before HandleConstructionAction, so a load at the cap never raises the level.
    if (pastCap) {
        ResetResourcesProgress();
        _interactable = false;
        return;
    }
    HandleConstructionAction();
}

// Called after each accepted load, finished or not; the chosen method checks AllNeedsMet itself.
void ConstructionObject::HandleConstructionAction() {
    switch (_state) {
    case ConstructionState::NotBuilt:
        Build();
        return;
    case ConstructionState::Built:
        Upgrade();
        return;
    case ConstructionState::NeedsRepair:
        Repair();
        return;
    }
    // Reached only if _state holds a number outside the enum, which a cast or scene data could
    // produce.
    throw std::out_of_range("state: " + std::to_string(static_cast<int32_t>(_state)));
}

void ConstructionObject::Build() {
    // A partial load turns the ruin into a visible building site and leaves the state at NotBuilt.
    if (!AllNeedsMet()) {
        HideBroken();
        SetNotBuiltActive(true);
        return;
    }
    PlayCompletedSound();
    HideBroken();
    SetNotBuiltActive(false);
    if (Building* built = _built.getOrNull()) {
        built->ShowBuilding(1);
    }
    FireShow();
    _interactable = false;
    // State and level must be set before UpdateUpgradeCosts: it then reads row 2 for the next
    // upgrade instead of row 1 again.
    _state = ConstructionState::Built;
    _level = 1;
    UpdateUpgradeCosts();
    FireQuestProgress(QuestType::CompleteBuilding, 1.0f);
    ResetResourcesProgress();
    // Pays for the level just reached, so a new building gets the reward of row 1.
    AddPopulation(GetModernizationDataForLevel(Level(), CurrentArea()), "NewBuildings");
}

void ConstructionObject::Upgrade() {
    if (!AllNeedsMet()) {
        return;
    }
    // Needs met at the cap empty the records and close the plot without a new level, sound or
    // population.
    if (AtCap()) {
        ResetResourcesProgress();
        _interactable = false;
        return;
    }
    PlayCompletedSound();
    _interactable = false;
    // Raised before the lookups below: going from 2 to 3, the new needs come from row 4 and the
    // population from row 3.
    _level = std::max(0, std::min(_level + 1, MaxLevelValue));
    UpdateUpgradeCosts();
    ShowBuilt(_level);
    FireQuestProgress(QuestType::CompleteBuilding, 1.0f);
    ResetResourcesProgress();
    AddPopulation(GetModernizationDataForLevel(Level(), CurrentArea()), "NewBuildings");
}

// Restores the Built state at the same level. It sends no quest progress, so repairs do not count
// towards CompleteBuilding.
void ConstructionObject::Repair() {
    if (!AllNeedsMet()) {
        return;
    }
    PlayCompletedSound();
    _interactable = false;
    // Set before UpdateUpgradeCosts so that the next needs come from NewBuildings; the reward
    // below names the Repairing table itself.
    _state = ConstructionState::Built;
    UpdateUpgradeCosts();
    ResetResourcesProgress();
    AddPopulation(GetRepairDataForLevel(Level(), CurrentArea()), "Repairing");
}

// Call it after SetLevel, which puts any level above 0 back to Built and would undo this.
void ConstructionObject::SetNeedsRepair() {
    _state = ConstructionState::NeedsRepair;
    UpdateUpgradeCosts();
}

// Restores a level without sound, reward or quest progress. Level 0 leaves state and looks alone,
// and the needs wait for a later UpdateUpgradeCosts call.
void ConstructionObject::SetLevel(int32_t level) {
    _level = std::max(0, std::min(level, MaxLevelValue));
    if (_level > 0) {
        // A saved level is a built building: its next job is an upgrade (or a repair at the cap).
        _state = ConstructionState::Built;
        HideBroken();
        ShowBuilt(_level);
    }
}

// Keyed by the truck's factory type, so a plot tracks one active truck per type.
void ConstructionObject::RegisterTruck(Truck& truck) {
    _activeTrucks.Set(truck.AssignedFactoryType(), engine::Ref<Truck>(&truck));
}

void ConstructionObject::UnregisterTruck(FactoryType type) {
    _activeTrucks.Remove(type);
}

// Does nothing without a recorded truck, even if the incoming flag is set. If the truck is
// recorded but already destroyed, both registrations are still cleared.
void ConstructionObject::CancelTruck(FactoryType type) {
    const engine::Ref<Truck>* recorded = _activeTrucks.Find(type);
    if (recorded == nullptr) {
        return;
    }
    if (Truck* truck = recorded->getOrNull()) {
        truck->CancelMovement();
    }
    // Comes after the last use of recorded, which points into the map this call removes from.
    UnregisterTruck(type);
    UnregisterIncomingTruck(type);
}

// Sets one bit per type and keeps no count: registering wood twice is undone by a single
// unregister.
void ConstructionObject::RegisterIncomingTruck(FactoryType factoryType) {
    _incomingFactoryTypes |= factoryType;
}

void ConstructionObject::UnregisterIncomingTruck(FactoryType factoryType) {
    // Clears only this type's bit, so trucks expected from other factories stay registered.
    _incomingFactoryTypes &= ~factoryType;
}

bool ConstructionObject::HasIncomingTruckFrom(FactoryType factoryType) const {
    return (_incomingFactoryTypes & factoryType) != FactoryType::None;
}

bool ConstructionObject::HasAnyIncomingTruck() const {
    return _incomingFactoryTypes != FactoryType::None;
}

// Keeps the needs and zeroes only what was delivered, so it can run before or after
// UpdateUpgradeCosts.
void ConstructionObject::ResetResourcesProgress() {
    for (auto& [kind, record] : _resources) {
        record.ResourcesProgress = 0;
    }
}

void ConstructionObject::PlayCompletedSound() const {
    Quietwell::SoundManager::Instance()->PlaySound(Quietwell::GameSound::ConstructionCompleted);
}

void ConstructionObject::FireShow() {
    if (engine::Animator* animator = _animator.getOrNull()) {
        animator->SetTrigger("Show");
    }
}

void ConstructionObject::HideBroken() {
    if (Building* broken = _broken.getOrNull()) {
        broken->Hide();
    }
}

void ConstructionObject::SetNotBuiltActive(bool active) {
    if (engine::GameObject* site = _notBuilt.getOrNull()) {
        site->SetActive(active);
    }
}

void ConstructionObject::ShowBuilt(int32_t level) {
    if (Building* built = _built.getOrNull()) {
        built->ShowBuilding(level);
    }
}

// The table name is used only in the warning. Without a row the job still stands, but its
// population reward is skipped.
void ConstructionObject::AddPopulation(const ResourceSpawnEntry* row, const char* table) {
    if (row == nullptr) {
        engine::Log::Warning(std::string("[ConstructionObject] No ") + table +
                             " row for the reward of level " + std::to_string(Level()) +
                             "; no population added.");
        return;
    }
    if (_populationController != nullptr) {
        auto& population = _populationController->Population();
        population = SaturatingMath::Add(population.Value(), row->Reward);
    }
}

// Without a signal bus the progress goes unreported, and the job itself carries on.
void ConstructionObject::FireQuestProgress(QuestType type, float value) {
    if (_signalBus != nullptr) {
        _signalBus->Fire(QuestProgress{value, type});
    }
}

// Falls back to Wood when no progression controller was injected, so a reward lookup still has an
// area to ask for.
FactoryType ConstructionObject::CurrentArea() const {
    return _progressionController ? _progressionController->GetCurrentType() : FactoryType::Wood;
}
