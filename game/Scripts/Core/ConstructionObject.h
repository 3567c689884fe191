#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/OrderedMap.h"
#include "engine/core/Ref.h"
#include "engine/di/SignalBus.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/scenefile/FieldVisitor.h"
#include "game/Scripts/Configs/BuildingsData.h"
#include "game/Scripts/Configs/FactoryType.h"
#include "game/Scripts/Configs/QuestType.h"
#include "game/Scripts/Configs/ResourceSpawnEntry.h"
#include "game/Scripts/Core/Building.h"
#include "game/Scripts/Core/CoinsController.h"
#include "game/Scripts/Core/ConstructionState.h"
#include "game/Scripts/Core/FactoryController.h"
#include "game/Scripts/Core/PopulationController.h"
#include "game/Scripts/Core/ProgressionController.h"
#include "game/Scripts/Core/ResourceProgress.h"

class Truck;

// One plot of the town: built, raised a level or repaired once every resource need of its current
// job has been delivered. Needs and rewards come from the rows of the most advanced unlocked area.
class ConstructionObject : public engine::Component {
public:
    using ResourceTable = engine::OrderedMap<FactoryType, ResourceProgress>;

    static constexpr int32_t MaxLevelValue = 4;

    void Construct(PopulationController& populationController, CoinsController& coinsController,
                   FactoryController& factoryController, ProgressionController& progressionController,
                   engine::di::SignalBus& signalBus, BuildingsData& buildingsData);

    // The area the plot belongs to; only the area filters read it.
    FactoryType Type = FactoryType::Wood;

    int32_t ConstructionId() const { return _constructionId; }
    ConstructionState State() const { return _state; }
    int32_t Level() const;
    int32_t MaxLevel() const { return MaxLevelValue; }
    bool IsBuilt() const { return _level > 0; }
    bool IsMaxLevel() const { return _level > 3; }
    bool NeedsRepair() const { return _state == ConstructionState::NeedsRepair; }
    bool Interactable() const { return _interactable; }
    // Opening a job (true) on an unbuilt plot shows its building site; every write recomputes the needs.
    void SetInteractable(bool interactable);
    int32_t ResourcesToUpgrade() const;
    int32_t ResourcesProgress() const;

    // One record per kind (Wood, Metal, Rock), made when the plot wakes.
    ResourceTable& Resources() { return _resources; }
    const ResourceTable& Resources() const { return _resources; }
    void SetResources(ResourceTable resources) { _resources = std::move(resources); }
    // The kinds that have a truck on its way here.
    FactoryType IncomingFactoryTypes() const { return _incomingFactoryTypes; }
    void SetIncomingFactoryTypes(FactoryType types) { _incomingFactoryTypes = types; }

    // The area whose rows the needs and rewards come from: the most advanced unlocked one.
    FactoryType CurrentArea() const;
    // The row for an area and level, or nullptr.
    const ResourceSpawnEntry* GetModernizationDataForLevel(int32_t level, FactoryType type) const;
    const ResourceSpawnEntry* GetRepairDataForLevel(int32_t level, FactoryType type) const;

    // One delivery: pays the whole load, counts it up to the need, then checks for completion.
    void ApplyResources(int32_t count, FactoryType type);
    void HandleConstructionAction();
    void Build();
    void Upgrade();
    void Repair();
    void SetNeedsRepair();
    // Restores a saved level; a level above 0 is a built building.
    void SetLevel(int32_t level);

    void RegisterTruck(Truck& truck);
    void UnregisterTruck(FactoryType type);
    // Calls the trip of the kind's recorded truck off and clears the kind's on-the-way bit.
    void CancelTruck(FactoryType type);
    void RegisterIncomingTruck(FactoryType factoryType);
    void UnregisterIncomingTruck(FactoryType factoryType);
    bool HasIncomingTruckFrom(FactoryType factoryType) const;
    bool HasAnyIncomingTruck() const;

    // Authored settings.
    void SetState(ConstructionState state) { _state = state; }
    void SetAuthoredLevel(int32_t level) { _level = level; }
    void SetConstructionId(int32_t id) { _constructionId = id; }
    void SetBroken(engine::Ref<Building> broken) { _broken = std::move(broken); }
    void SetNotBuilt(engine::Ref<engine::GameObject> notBuilt) { _notBuilt = std::move(notBuilt); }
    void SetBuilt(engine::Ref<Building> built) { _built = std::move(built); }
    void SetBuildings(std::vector<engine::Ref<Building>> buildings) { _buildings = std::move(buildings); }
    void SetAnimator(engine::Ref<engine::Animator> animator) { _animator = std::move(animator); }
    // The model shown at the built levels (after the wake's pick among the variants).
    const engine::Ref<Building>& BuiltModel() const { return _built; }
    void VisitFields(engine::scenefile::FieldVisitor& visitor);

protected:
    void Awake() override;

private:
    void UpdateUpgradeCosts();
    void InteractableChanged(bool interactable);
    void ResetResourcesProgress();
    bool AllNeedsMet() const;
    void PlayCompletedSound() const;
    void FireShow();
    void HideBroken();
    void SetNotBuiltActive(bool active);
    void ShowBuilt(int32_t level);
    void AddPopulation(const ResourceSpawnEntry* row, const char* table);
    void FireQuestProgress(QuestType type, float value);
    // A Built construction at or above the building level cap has no upgrade to work towards.
    bool AtCap() const;

    ConstructionState _state = ConstructionState::NotBuilt;
    int32_t _level = 0;
    engine::Ref<Building> _broken;
    engine::Ref<engine::GameObject> _notBuilt;
    engine::Ref<Building> _built;
    std::vector<engine::Ref<Building>> _buildings;
    engine::Ref<engine::Animator> _animator;
    int32_t _constructionId = 0;
    bool _interactable = false;
    [[maybe_unused]] std::vector<engine::Material> _materialInstances;
    PopulationController* _populationController = nullptr;
    CoinsController* _coinsController = nullptr;
    FactoryController* _factoryController = nullptr;
    ProgressionController* _progressionController = nullptr;
    engine::OrderedMap<FactoryType, engine::Ref<Truck>> _activeTrucks;
    engine::di::SignalBus* _signalBus = nullptr;
    BuildingsData* _buildingsData = nullptr;
    ResourceTable _resources;
    FactoryType _incomingFactoryTypes = FactoryType::None;
};
